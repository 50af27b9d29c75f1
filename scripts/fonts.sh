#!/usr/bin/env bash
# Fetches the typefaces from the npm registry (versions pinned, integrity checked
# by npm against tools/fonts/package-lock.json) and unpacks them as TrueType into tools/fonts/out,
# where the build compiles them in. Does nothing when they are there for the locked versions.
set -euo pipefail
cd "$(dirname "$0")/../tools/fonts"

stamp="out/.lock-sha256"
want="$(sha256sum package-lock.json woff_to_ttf.py | sha256sum | cut -d' ' -f1)"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
    exit 0
fi

if ! command -v npm >/dev/null; then
    echo "fonts.sh: npm is needed to fetch the typefaces" >&2
    exit 1
fi
if ! npm ci --no-audit --no-fund --ignore-scripts --loglevel=error; then
    echo "fonts.sh: could not fetch the typefaces from the npm registry" >&2
    exit 1
fi
rm -rf out
python3 -B woff_to_ttf.py out
echo "$want" > "$stamp"
echo "Unpacked the typefaces into tools/fonts/out"
