# Sourced by the test and fuzz scripts. start_xvfb FIRST LAST [Xvfb options...] starts a private headless X
# server on the first free display number from FIRST to LAST, waits for it, and sets xvfb_display and xvfb_pid.
start_xvfb()
{
    local first="$1" last="$2" n
    shift 2
    xvfb_display=""
    for n in $(seq "$first" "$last"); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { xvfb_display=":$n"; break; }
    done
    if [ -z "$xvfb_display" ]; then
        echo "No free X display number from $first to $last" >&2
        return 1
    fi
    Xvfb "$xvfb_display" -noreset -nolisten tcp "$@" -screen 0 1920x1080x24 >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do DISPLAY="$xvfb_display" xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
    # Without a window manager these atoms do not exist, and JUCE aborts with BadAtom.
    DISPLAY="$xvfb_display" xprop -root -f WM_PROTOCOLS 32a -set WM_PROTOCOLS WM_DELETE_WINDOW
    DISPLAY="$xvfb_display" xprop -root -f WM_STATE 32c -set WM_STATE 0
}
