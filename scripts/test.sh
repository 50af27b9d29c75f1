#!/usr/bin/env bash
# Sets up if needed, builds, and runs the whole test suite through CTest.
#   scripts/test.sh                               Release build in build/
#   scripts/test.sh --sanitize address,undefined  sanitizer build in build-address-undefined/
#   scripts/test.sh --sanitize thread             ThreadSanitizer build in build-thread/
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=""
ctest_args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --sanitize) sanitize="$2"; shift 2 ;;
        *) ctest_args+=("$1"); shift ;;
    esac
done

bash scripts/setup.sh
# Lets ccache reuse objects between clones in different folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

if [ -n "$sanitize" ]; then
    build="build-${sanitize//,/-}"
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARVEX_SANITIZE="$sanitize" -DHARVEX_BUILD_TESTS=ON
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:suppressions=$PWD/tests/support/asan.supp"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
else
    build="${HARVEX_BUILD_DIR:-build}"
    # On explicitly: an earlier scripts/install.sh caches the tests off in the same folder.
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHARVEX_BUILD_TESTS=ON
fi
cmake --build "$build" --parallel "$(nproc)"

# Tests that put a window on the desktop run on a private headless X server.
main_pid=""
plain_pid=""
cleanup()
{
    [ -z "$main_pid" ] || kill "$main_pid" 2>/dev/null || true
    [ -z "$plain_pid" ] || kill "$plain_pid" 2>/dev/null || true
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
    source scripts/xvfb.sh
    start_xvfb 90 140
    main_pid=$xvfb_pid
    export DISPLAY="$xvfb_display"
    # A second server without GLX, as a minimal or remote X session is: the host tests labelled
    # "no-glx" open the editor there.
    start_xvfb 141 160 -extension GLX
    plain_pid=$xvfb_pid
    export HARVEX_DISPLAY_WITHOUT_GLX="$xvfb_display"
fi

# HOME, the config folder and the temporary folder point at a scratch folder, so that tests never
# touch the user's settings or leave files in the shared temporary folder.
scratch="$(mktemp -d)"
trap 'cleanup; rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" TMPDIR="$scratch/tmp"
mkdir -p "$XDG_CONFIG_HOME" "$TMPDIR"

# A run that finds no test is a failure, not a pass.
ctest --test-dir "$build" --output-on-failure --no-tests=error --parallel "$(nproc)" "${ctest_args[@]}"
