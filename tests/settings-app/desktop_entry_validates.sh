#!/usr/bin/env bash
# The desktop entry as the installer writes it passes desktop-file-validate without an error, a
# warning or a hint (such as naming more than one main category).
#   desktop_entry_validates.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
command -v desktop-file-validate >/dev/null || { echo "desktop-file-validate (desktop-file-utils) is missing; skipped"; exit 77; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
sed 's|@EXEC@|"/home/someone/.local/bin/HarvexSettings"|' "$source_dir/settings-app/HarvexSettings.desktop.in" \
    > "$scratch/harvexsettings.desktop"

report="$(desktop-file-validate "$scratch/harvexsettings.desktop" 2>&1)" || { echo "$report"; exit 1; }
[ -z "$report" ] || { echo "$report"; exit 1; }
grep -q '^Categories=AudioVideo;Audio;' "$scratch/harvexsettings.desktop" || { echo "not in the audio menu"; exit 1; }
echo "the desktop entry is valid"
