#!/usr/bin/env bash
# The kernel-driver rig, as CTest runs it: boots Debian's kernel once (see
# boot-guest.sh), runs every scenario of guest-scenarios.sh there, and tells
# what each scenario found and the figures its tests reported.
# Usage: run-scenarios.sh PROGRAM OUT   (PROGRAM: the built tst_kernel_drivers)
# Exit status: 0 when every scenario passed, 77 when the rig cannot run here.
set -uo pipefail
program=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "SKIPPED: $*"; exit 77; }
command -v qemu-system-x86_64 > /dev/null || skip "QEMU is missing (apt-get install qemu-system-x86)"
kernel=$(ls /boot/vmlinuz-* 2>/dev/null | sed 's|^/boot/vmlinuz-||' | sort -V | tail -n 1)
[ -n "$kernel" ] && [ -d "/lib/modules/$kernel" ] || skip "no kernel to boot (apt-get install linux-image-amd64)"
[ -x /bin/busybox ] && ! ldd /bin/busybox > /dev/null 2>&1 || skip "no static busybox (apt-get install busybox-static)"
modinfo -k "$kernel" vivid > /dev/null 2>&1 || skip "the kernel $kernel has no vivid module"
command -v v4l2-ctl > /dev/null || skip "v4l2-ctl is missing (apt-get install v4l-utils)"

rm -rf "$out"
mkdir -p "$out/frames"
# The loopback camera's pictures: JPEG frames as a camera's encoder makes them.
ffmpeg -v error -f lavfi -i testsrc=size=640x480:rate=15 -frames:v 30 -q:v 5 "$out/frames/f%03d.jpg" \
    || { echo "cannot make the loopback camera's frames"; exit 1; }

started=$(date +%s.%N)
"$here/boot-guest.sh" -o "$out" -t 2100 "$here/guest-scenarios.sh" "$(realpath "$program")" "$out/frames"
status=$?
elapsed=$(echo "$(date +%s.%N) - $started" | bc)

echo "== kernel $kernel: $(grep -o 'command starts at [0-9.]* s' "$out/guest/console.log" | head -n 1) after boot;" \
     "the whole run $(printf '%.0f' "$elapsed") s, exit $status"
[ -s "$out/guest/stdout" ] && cat "$out/guest/stdout"
[ -s "$out/guest/stderr" ] && sed 's/^/guest: /' "$out/guest/stderr" | tail -n 20
[ -f "$out/times.txt" ] && sed 's/^/scenario /' "$out/times.txt"
for result in "$out"/*.txt; do
    case $(basename "$result") in times.txt|*-formats.txt|pipewire-nodes.txt) continue ;; esac
    echo "-- $(basename "$result" .txt)"
    grep -E '^(PASS|FAIL!|SKIP|XFAIL|Totals)|FIGURE|Actual|Expected' "$result" | grep -v 'SKIP   : .*runs in the guest' \
        | sed 's/^QINFO  : [^ ]* FIGURE /FIGURE /'
done
# Every scenario ran and passed, with no test failed.
for name in vivid denied pipewire loopback; do
    grep -q "^Totals: .* 0 failed" "$out/$name.txt" 2>/dev/null || { echo "scenario $name did not pass"; status=1; }
done
exit $status
