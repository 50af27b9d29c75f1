#!/usr/bin/env bash
# Installs the built settings program into a scratch home, starts it the way the desktop does (the
# entry's Exec line) against a settings file the plug-in wrote, and checks that it keeps running
# and leaves the plug-in's values as they were.
#   desktop_entry_starts.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$1" build_dir="$2"
export HOME="$(mktemp -d)" XDG_CONFIG_HOME= XDG_DATA_HOME=
trap 'rm -rf "$HOME"' EXIT

bash "$source_dir/scripts/install-settings.sh" "$build_dir" >/dev/null
entry="$HOME/.local/share/applications/harvexsettings.desktop"
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
[ -n "$exec_line" ] || { echo "no Exec line in $entry"; exit 1; }

settings="$HOME/.config/Quindle Works/Harvex2/Harvex2.settings"
mkdir -p "$(dirname "$settings")"
cat > "$settings" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="defaultBackgroundColour" val="nature"/>
  <VALUE name="defaultMidiChannel" val="5"/>
</PROPERTIES>
XML

set +e
eval "timeout 3 $exec_line"
status=$?
set -e
if [ "$status" -ne 124 ]; then
    echo "HarvexSettings ended by itself with status $status instead of running until stopped"
    exit 1
fi
grep -q 'name="defaultMidiChannel" val="5"' "$settings" || { echo "the plug-in's settings were changed"; exit 1; }
[ -d "$HOME/Documents/Quindle Works/Harvex2/Sets" ] || { echo "the sets folder was not created at start"; exit 1; }
echo "HarvexSettings started from its desktop entry"
