#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# As root it installs what is missing; otherwise it prints the command to run.
set -euo pipefail

packages=(
    # build
    cmake g++ make pkg-config
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
    libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev libjpeg-dev libheif-dev librsvg2-bin
    # the Debian package: its dependencies found and its desktop entry checked
    dpkg-dev desktop-file-utils appstream
    # run
    qt6-qpa-plugins qt6-translations-l10n qt6-image-formats-plugins fonts-liberation fonts-wqy-microhei
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-plugins-ugly
    gstreamer1.0-libav gstreamer1.0-alsa gstreamer1.0-tools
    # tests and benchmarks
    libgtest-dev libbenchmark-dev ffmpeg libjpeg-turbo-progs poppler-utils xvfb xauth
    # end-to-end runs: the accessibility bus and its Python client, pointer and screen
    python3-pyatspi gir1.2-atspi-2.0 at-spi2-core dbus dbus-x11 xdotool imagemagick
    # real kernel camera drivers in a guest (tests/kernel): QEMU, Debian's kernel with vivid,
    # v4l2loopback built for it, v4l2-ctl, and a PipeWire session with its GStreamer plug-in
    qemu-system-x86 linux-image-amd64 linux-headers-amd64 v4l2loopback-dkms busybox-static v4l-utils
    bc cpio pipewire wireplumber gstreamer1.0-pipewire
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
