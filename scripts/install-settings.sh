#!/usr/bin/env bash
# Installs the built settings program for this user, as Linux programs are: the program into
# ~/.local/bin, its desktop entry and icon under ~/.local/share, and the user guide (whose presence
# tells the program that the plug-ins are installed) into the Harvex2 documents folder.
#   scripts/install-settings.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"

program="$build/settings-app/HarvexSettings"
if [ ! -x "$program" ]; then
    echo "install-settings.sh: $program was not built (are the typefaces in tools/fonts/out? run scripts/fonts.sh)" >&2
    exit 1
fi

bin="$HOME/.local/bin"
share="${XDG_DATA_HOME:-$HOME/.local/share}"
docs="$HOME/Documents/Quindle Works/Harvex2/Documents"

install -D -m 0755 "$program" "$bin/HarvexSettings"
install -D -m 0644 settings-app/HarvexSettings.svg "$share/icons/hicolor/scalable/apps/harvexsettings.svg"
mkdir -p "$share/applications"
# The entry names the program by its full path, so it starts whether or not ~/.local/bin is on PATH.
sed "s|@EXEC@|\"$bin/HarvexSettings\"|" settings-app/HarvexSettings.desktop.in > "$share/applications/harvexsettings.desktop.tmp"
mv "$share/applications/harvexsettings.desktop.tmp" "$share/applications/harvexsettings.desktop"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$share/applications/harvexsettings.desktop"
fi

mkdir -p "$docs"
groff -ms -Tpdf docs/Harvex2-user-guide.ms > "$docs/QuindleWorks_Harvex2_Manual.pdf.tmp"
if [ ! -s "$docs/QuindleWorks_Harvex2_Manual.pdf.tmp" ]; then
    echo "install-settings.sh: groff made no PDF of the user guide" >&2
    exit 1
fi
mv "$docs/QuindleWorks_Harvex2_Manual.pdf.tmp" "$docs/QuindleWorks_Harvex2_Manual.pdf"
echo "Installed HarvexSettings into $bin (desktop entry in $share/applications) and the user guide into $docs"
