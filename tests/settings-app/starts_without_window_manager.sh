#!/usr/bin/env bash
# Starts HarvexSettings on a fresh headless X server of its own: no window manager, and none of the
# atoms that one (or the test script's preparation) would create. The window must appear, carry
# the protocols a window manager arriving later closes it by, and the program keep running until
# it is stopped. (JUCE looks those atoms up without creating them; a program that does not make
# them either sets its window's properties with no atom, which the X server refuses.)
# With --while-resetting ROUNDS it does so ROUNDS times, each on a new server that short-lived
# clients keep connecting to and leaving: such a server resets whenever the last one leaves, and
# refuses connections while it resets.
#   starts_without_window_manager.sh PROGRAM [--while-resetting ROUNDS]
set -euo pipefail
program="$1"
rounds=1 hammer=no
if [ "${2:-}" = "--while-resetting" ]; then
    rounds="${3:?--while-resetting needs a number of rounds}"
    hammer=yes
fi
for tool in Xvfb xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "$tool is missing; skipped"; exit 77; }
done

scratch="$(mktemp -d)"
xvfb_pid="" program_pid="" hammer_pid=""
stop_round() {
    [ -z "$hammer_pid" ] || { kill "$hammer_pid" 2>/dev/null || true; wait "$hammer_pid" 2>/dev/null || true; }
    [ -z "$program_pid" ] || { kill "$program_pid" 2>/dev/null || true; wait "$program_pid" 2>/dev/null || true; }
    [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
    hammer_pid="" program_pid="" xvfb_pid=""
}
cleanup() {
    stop_round
    rm -rf "$scratch"
}
trap cleanup EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_DATA_HOME=
mkdir -p "$XDG_CONFIG_HOME"

for round in $(seq "$rounds"); do
    # The server picks a free display and writes its number once it accepts clients. It resets when
    # its last client leaves, as a server started without -noreset does.
    rm -f "$scratch/display"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x800x24 3>"$scratch/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.05; done
    [ -s "$scratch/display" ] || { echo "Xvfb did not start"; exit 1; }
    export DISPLAY=":$(head -n1 "$scratch/display")"
    if [ "$hammer" = yes ]; then
        ( while true; do xprop -root -len 1 WM_NAME >/dev/null 2>&1 || true; done ) &
        hammer_pid=$!
    fi

    "$program" >"$scratch/out" 2>&1 &
    program_pid=$!
    # The window JUCE shows first is replaced when it takes the native title bar: ask until the one
    # that stays answers, or the program ends. The wait is by the clock, within the test's time: on a
    # machine busy with the other tests the program can take more than fifteen seconds to set its
    # protocols.
    seen=no
    protocols=""
    deadline=$((SECONDS + 40))
    while [ "$SECONDS" -lt "$deadline" ]; do
        kill -0 "$program_pid" 2>/dev/null || break
        # The tree may change while it is listed, which fails the listing: that try is simply repeated.
        window="$({ xwininfo -root -tree 2>/dev/null || true; } | awk '/"HarvexSettings"/ { id = $1 } END { print id }')"
        if [ -n "$window" ]; then
            seen=yes
            protocols="$(xprop -id "$window" WM_PROTOCOLS 2>&1 || true)"
            case "$protocols" in *WM_DELETE_WINDOW*) break ;; esac
        fi
        sleep 0.05
    done
    sleep 1

    if ! kill -0 "$program_pid" 2>/dev/null; then
        set +e
        wait "$program_pid"
        echo "round $round: HarvexSettings ended by itself with status $? on a server without a window manager:"
        cat "$scratch/out"
        exit 1
    fi
    [ "$seen" = yes ] || { echo "round $round: HarvexSettings showed no window"; exit 1; }
    case "$protocols" in
        *WM_DELETE_WINDOW*) ;;
        *) echo "round $round: the window has no WM_PROTOCOLS with WM_DELETE_WINDOW: $protocols"; exit 1 ;;
    esac
    stop_round
done
echo "HarvexSettings started on a bare X server ($rounds time(s))"
