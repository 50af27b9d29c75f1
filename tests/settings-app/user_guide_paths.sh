#!/usr/bin/env bash
# Makes the user guide into a PDF as the installer does and reads its text back: every path the
# guide names must come out whole on one line, with a plain tilde, so that a copied path works.
#   user_guide_paths.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
for tool in groff pdftotext; do
    command -v "$tool" >/dev/null || { echo "$tool is missing; skipped"; exit 77; }
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
groff -ms -Tpdf "$source_dir/docs/Harvex2-user-guide.ms" > "$scratch/guide.pdf"
pdftotext -enc UTF-8 "$scratch/guide.pdf" "$scratch/guide.txt"

status=0
while IFS= read -r path; do
    grep -qF -- "$path" "$scratch/guide.txt" || { echo "not found whole on one line: $path"; status=1; }
done <<'PATHS'
~/.vst3
~/Documents/Quindle Works/Harvex2/Sounds
~/Documents/Quindle Works/Harvex2/Documents
~/.local/bin
~/.config/Quindle Works/Harvex2/Harvex2.settings
scripts/install.sh
PATHS

# The accent tilde (U+02DC) and the hyphen groff sets (U+2010) would each break a copied path.
if grep -n $'\xcb\x9c\|\xe2\x80\x90' "$scratch/guide.txt"; then
    echo "the guide's text holds an accent tilde or a typeset hyphen"
    status=1
fi
exit "$status"
