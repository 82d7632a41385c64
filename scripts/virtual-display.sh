# Sourced by the measuring scripts: start_virtual_display LOG starts Xvfb on a display
# nobody uses and sets `display` (":N") and `xvfb_pid`; the caller stops it (kill $xvfb_pid).
start_virtual_display() {
    command -v Xvfb >/dev/null || { echo "Xvfb is missing (scripts/setup.sh installs it)" >&2; exit 2; }
    display=
    for n in $(seq 90 140); do
        if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then
            display=:$n
            break
        fi
    done
    [[ -n $display ]] || { echo "no free X display" >&2; exit 2; }
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$1" 2>&1 &
    xvfb_pid=$!
    sleep 1
}
