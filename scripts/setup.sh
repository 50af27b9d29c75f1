#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Runs apt only when something is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache python3
    juce-modules-source juce-tools
    libgtest-dev libgmock-dev libbenchmark-dev
    libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxcomposite-dev libxcursor-dev libxext-dev libxinerama-dev libxrandr-dev libxrender-dev libxtst-dev
    libgl1-mesa-dev libflac-dev libvorbis-dev libogg-dev zlib1g-dev libpng-dev libjpeg-dev
    libsamplerate0-dev libfftw3-dev libsndfile1-dev libdawgdic-dev libpugixml-dev clang
    xvfb x11-utils fonts-dejavu-core gdb
    fluidsynth fluid-soundfont-gm timgm6mb-soundfont musescore-general-soundfont-small planetblupi-music-midi abcmidi abcm2ps python3-numpy flac
    groff desktop-file-utils poppler-utils
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# The settings program's typefaces come from the npm registry (scripts/fonts.sh).
command -v npm >/dev/null || missing+=(nodejs npm)

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -q
    "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

bash "$(dirname "$0")/fonts.sh"
