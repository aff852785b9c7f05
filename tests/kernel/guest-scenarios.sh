#!/bin/bash
# In the guest, as root: each scenario's drivers and set-up, then its tests
# from tst_kernel_drivers. Results land in $GUEST_OUT/<scenario>.txt, the
# time each scenario took in $GUEST_OUT/times.txt.
# Usage: guest-scenarios.sh PROGRAM FRAMES_FOLDER
set -u
program=$1 frames=$2
out=$GUEST_OUT
export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='*.debug=false' QTEST_FUNCTION_TIMEOUT=900000
status=0

since() { echo "$(cut -d' ' -f1 /proc/uptime) - $1" | bc; }

# Runs the tests of a scenario; further arguments go before the program
# (another user, for instance).
scenario() {
    local name=$1; shift
    local started; started=$(cut -d' ' -f1 /proc/uptime)
    echo "== $name"
    DAZUZERU_KERNEL_SCENARIO=$name timeout 900 "$@" "$program" -o "/tmp/$name.txt,txt" -o -,txt \
        > "$out/$name.log" 2>&1
    local result=$?
    cp "/tmp/$name.txt" "$out/$name.txt" 2>/dev/null
    [ "$result" = 0 ] || status=1
    echo "$name $(since "$started") s exit $result" >> "$out/times.txt"
}

vivid_node() {
    for name in /sys/class/video4linux/video*/name; do
        case $(cat "$name") in vivid*) ;; *) continue ;; esac
        true && { echo "/dev/$(basename "$(dirname "$name")")"; return; }
    done
}

: > "$out/times.txt"
modprobe vivid n_devs=1 node_types=0x1 num_inputs=1 input_types=0x00 || { echo "vivid missing"; exit 3; }
udevadm settle
v4l2-ctl -d "$(vivid_node)" --list-formats-ext > "$out/vivid-formats.txt" 2>&1
scenario vivid
# Bound again, whatever the unplug tests left.
echo vivid.0 > /sys/bus/platform/drivers/vivid/bind 2>/dev/null
udevadm settle

# The node made unreadable, for a user outside the "video" group.
node=$(vivid_node)
chmod 000 "$node"
scenario denied setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/tmp
chmod 660 "$node"

# Stops background processes for good.
stop() {
    kill "$@" 2>/dev/null
    sleep 1
    kill -9 "$@" 2>/dev/null
    wait "$@" 2>/dev/null
}

# A PipeWire session (with its D-Bus session) that lists the camera too.
if command -v pipewire > /dev/null && command -v wireplumber > /dev/null; then
    export XDG_RUNTIME_DIR=/run/user/0
    eval "$(dbus-launch --sh-syntax)"
    # No logind here: WirePlumber stops when it cannot watch logind's folders.
    mkdir -p /run/systemd/seats /run/systemd/sessions /run/systemd/users
    pipewire > "$out/pipewire-daemon.log" 2>&1 &
    pipewire_pid=$!
    sleep 2
    WIREPLUMBER_DEBUG=3 wireplumber > "$out/wireplumber-daemon.log" 2>&1 &
    wireplumber_pid=$!
    # WirePlumber makes a node of the camera once it has looked at udev's devices.
    for _ in $(seq 60); do
        pw-cli ls Node 2>/dev/null | grep -q 'v4l2_input' && break
        sleep 1
    done
    pw-cli ls Node > "$out/pipewire-nodes.txt" 2>&1
    scenario pipewire
    stop "$wireplumber_pid" "$pipewire_pid"
    kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
    unset XDG_RUNTIME_DIR DBUS_SESSION_BUS_ADDRESS
else
    echo "pipewire: not installed" >> "$out/times.txt"
fi

# An MJPEG-only camera, fed with JPEG frames by ffmpeg.
rmmod vivid
if modprobe v4l2loopback devices=1 exclusive_caps=1 card_label="Loopback MJPEG"; then
    udevadm settle
    loop=$(ls /dev/video* | head -n 1)
    ffmpeg -v error -re -stream_loop -1 -framerate 15 -i "$frames/f%03d.jpg" -c:v copy -f v4l2 "$loop" \
        > "$out/feeder.log" 2>&1 &
    feeder=$!
    sleep 5
    v4l2-ctl -d "$loop" --list-formats-ext > "$out/loopback-formats.txt" 2>&1
    scenario loopback
    stop "$feeder"
else
    echo "loopback: no v4l2loopback module for this kernel" >> "$out/times.txt"
fi
exit $status
