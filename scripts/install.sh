#!/usr/bin/env bash
# Sets up, builds in Release and installs both VST3 bundles into ~/.vst3, and the settings program
# HarvexSettings into ~/.local/bin with its desktop entry, icon and the user guide.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
# Lets ccache reuse objects between clones in different folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
build="${HARVEX_BUILD_DIR:-build}"
# The bundles' folder is given on every run: a build folder configured under another HOME keeps its own.
vst3_dir="${HARVEX_VST3_DIR:-$HOME/.vst3}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHARVEX_BUILD_TESTS=OFF -DHARVEX_VST3_DIR="$vst3_dir"
cmake --build "$build" --parallel "$(nproc)"
cmake --install "$build"
echo "Installed Harvex2.vst3 and HarvexAudio2.vst3 into $vst3_dir"
bash scripts/install-settings.sh "$build"
# The preview instrument's essential sounds, rendered from the General MIDI soundfont.
python3 tools/content/render_sounds.py --pack essential
