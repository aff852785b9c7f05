#!/usr/bin/env bash
# Boots Debian's own kernel (linux-image-amd64) in QEMU on this machine's root
# filesystem, shared read-only over virtio-9p under a tmpfs overlay, runs one
# command there as root and powers off. The output folder is shared
# read-write at the same path, so the command leaves its results there;
# everything installed here (the built program, GStreamer, ffmpeg, PipeWire)
# is there at the same paths. udevd runs in the guest, so device arrivals
# reach GStreamer's device monitor as on a desktop.
#
# Usage: boot-guest.sh -o OUT [-t SECONDS] [-e VAR=VALUE]... COMMAND [ARG...]
# Exit status: the command's; 124 when the run timed out; 125 when the guest
# never ran the command (OUT/guest/console.log says why).
#
# Without hardware virtualisation (also where /dev/kvm runs only kernels built
# for it) the guest runs under TCG emulation: functional questions only.
set -euo pipefail

out= limit=1800 memory=4096
environment=()
while getopts "o:t:m:e:" option; do
    case $option in
        o) out=$OPTARG ;;
        t) limit=$OPTARG ;;
        m) memory=$OPTARG ;;
        e) environment+=("$OPTARG") ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ -n "$out" ] && [ $# -gt 0 ] || { echo "usage: $0 -o OUT [-t SECONDS] [-e VAR=VALUE]... COMMAND [ARG...]" >&2; exit 2; }

fail() { echo "boot-guest.sh: $*" >&2; exit 125; }
kernel=$(ls /boot/vmlinuz-* 2>/dev/null | sed 's|^/boot/vmlinuz-||' | sort -V | tail -n 1)
[ -n "$kernel" ] && [ -d "/lib/modules/$kernel" ] || fail "no kernel in /boot with its modules"
mkdir -p "$out"
out=$(cd "$out" && pwd)
case $out in *[[:space:]]*) fail "the output folder's path may not contain blanks: $out" ;; esac
rm -rf "$out/guest"
mkdir -p "$out/guest"

# Real hardware virtualisation runs the kernel as it is; anything else is emulated.
if [ -w /dev/kvm ] && { [ -d /sys/module/kvm_intel ] || [ -d /sys/module/kvm_amd ]; }; then
    accelerator=(-accel kvm -cpu host)
else
    accelerator=(-accel tcg,thread=multi,tb-size=512 -cpu max)
fi

# The initramfs: busybox and the modules that mount the root; made once per
# kernel and version of this script.
cache=${DAZUZERU_GUEST_CACHE:-/var/tmp/dazuzeru-guest}
mkdir -p "$cache"
initrd=$cache/initrd-$kernel.img
if [ ! -s "$initrd" ] || [ "$0" -nt "$initrd" ]; then
    tree=$(mktemp -d)
    trap 'rm -rf "$tree"' EXIT
    mkdir -p "$tree"/{bin,lib/modules,proc,sys,dev,lower,upper,newroot}
    cp /bin/busybox "$tree/bin/busybox"
    for module in virtio_pci 9pnet_virtio 9p overlay; do
        modprobe -S "$kernel" --show-depends "$module" | awk '$1 == "insmod" { print $2 }'
    done | awk '!seen[$0]++' | while read -r file; do
        name=$(basename "$file"); name=${name%.ko*}.ko
        case $file in
            *.ko.xz) xz -dc "$file" > "$tree/lib/modules/$name" ;;
            *.ko.zst) zstd -qdc "$file" > "$tree/lib/modules/$name" ;;
            *.ko.gz) gzip -dc "$file" > "$tree/lib/modules/$name" ;;
            *) cp "$file" "$tree/lib/modules/$name" ;;
        esac
        echo "$name"
    done > "$tree/modules"
    cat > "$tree/init" <<'INIT'
#!/bin/busybox sh
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
stop() { echo "guest: $*"; echo o > /proc/sysrq-trigger; sleep 10; }
for module in $(cat /modules); do insmod /lib/modules/$module || echo "guest: $module not loaded"; done
mount -t 9p -o trans=virtio,version=9p2000.L,ro,msize=524288,cache=loose root /lower || stop "no root"
mount -t tmpfs -o mode=0755,size=75% tmpfs /upper
mkdir -p /upper/data /upper/work
mount -t overlay overlay -o lowerdir=/lower,upperdir=/upper/data,workdir=/upper/work /newroot || stop "no overlay"
cp /stage2 /newroot/.guest-stage2
for folder in proc sys dev; do mount --move /$folder /newroot/$folder; done
exec switch_root /newroot /bin/bash /.guest-stage2
INIT
    cat > "$tree/stage2" <<'STAGE2'
# PID 1 on the guest's root: /run, /dev/pts, /dev/shm, the output folder,
# udevd, then the command; its exit status is written and the guest stops.
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export HOME=/root LANG=C.UTF-8 TERM=dumb GUEST_OUT=$guest_out
mkdir -p /dev/pts /dev/shm
mount -t devpts -o gid=5,mode=620,ptmxmode=666 devpts /dev/pts
mount -t tmpfs -o mode=1777 tmpfs /dev/shm
mount -t tmpfs -o mode=0755 tmpfs /run
ln -sfn /proc/self/fd /dev/fd
# The host's X and ICE sockets mean nothing here.
rm -rf /tmp/.X11-unix /tmp/.ICE-unix /tmp/.X*-lock 2>/dev/null
mkdir -p -m 1777 /tmp/.X11-unix /tmp/.ICE-unix
mkdir -p -m 700 /run/user/0
mkdir -p /run/lock "$GUEST_OUT"
mount -t 9p -o trans=virtio,version=9p2000.L,rw,msize=524288,cache=none results "$GUEST_OUT" \
    || { echo "guest: no output folder"; echo o > /proc/sysrq-trigger; sleep 10; }
hostname guest
ip link set lo up 2>/dev/null
echo 1 > /proc/sys/kernel/sysrq
# No coldplug: devices that appear from now on get their events and database.
[ -x /lib/systemd/systemd-udevd ] && /lib/systemd/systemd-udevd --daemon
echo "guest: command starts at $(cut -d' ' -f1 /proc/uptime) s"
bash "$GUEST_OUT/guest/command" > "$GUEST_OUT/guest/stdout" 2> "$GUEST_OUT/guest/stderr" < /dev/null
echo $? > "$GUEST_OUT/guest/exit-code"
echo "guest: command ended at $(cut -d' ' -f1 /proc/uptime) s"
sync
echo o > /proc/sysrq-trigger
sleep 10
STAGE2
    chmod +x "$tree/init"
    (cd "$tree" && find . | cpio -o -H newc --quiet | gzip -1) > "$initrd.new"
    mv "$initrd.new" "$initrd"
    rm -rf "$tree"
    trap - EXIT
fi

{
    echo "cd $(printf %q "$PWD")"
    for assignment in "${environment[@]}"; do
        echo "export $(printf %q "${assignment%%=*}")=$(printf %q "${assignment#*=}")"
    done
    printf 'exec'; printf ' %q' "$@"; echo
} > "$out/guest/command"

set +e
timeout --kill-after=10 "$limit" qemu-system-x86_64 "${accelerator[@]}" -m "$memory" -smp 2 \
    -nodefaults -no-user-config -display none -no-reboot -monitor none -serial stdio \
    -kernel "/boot/vmlinuz-$kernel" -initrd "$initrd" \
    -append "console=ttyS0 panic=-1 quiet loglevel=4 guest_out=$out" \
    -virtfs local,path=/,mount_tag=root,security_model=none,readonly=on,multidevs=remap \
    -virtfs "local,path=$out,mount_tag=results,security_model=none,multidevs=remap" \
    < /dev/null > "$out/guest/console.log" 2>&1
qemu=$?
set -e
if [ "$qemu" = 124 ]; then
    echo "boot-guest.sh: timed out after $limit s" >&2
    exit 124
fi
[ -f "$out/guest/exit-code" ] || { tail -n 20 "$out/guest/console.log" >&2; fail "the guest did not run the command"; }
exit "$(cat "$out/guest/exit-code")"
