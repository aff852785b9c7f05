#!/usr/bin/env bash
# The Debian package as a user gets it: built with CPack, its contents and
# its desktop entry checked, installed with apt-get on this machine, started
# offscreen with the French setting (its French catalogue must load from
# where the package put it), then removed. Needs root for apt-get.
set -euo pipefail
build=$(realpath "${1:-build}")
root=$(cd "$(dirname "$0")/.." && pwd)

cd "$build"
rm -f dazuzeru-vovuva_*.deb
cpack -G DEB >/dev/null
deb=$(ls dazuzeru-vovuva_*_*.deb)
echo "package: $deb"

# A CJK font that has Japanese glyph shapes comes first.
recommends=$(dpkg-deb -f "$deb" Recommends)
if [[ "$recommends" != *"fonts-noto-cjk | fonts-wqy-microhei"* ]]; then
    echo "the package should recommend fonts-noto-cjk before fonts-wqy-microhei: $recommends" >&2
    exit 1
fi

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
grep -qx './usr/bin/dazuzeru-vovuva' <<<"$contents"
grep -qx './usr/share/dazuzeru-vovuva/translations/LUMVX_fr.qm' <<<"$contents"
grep -qx './usr/share/applications/dazuzeru-vovuva.desktop' <<<"$contents"
grep -qx './usr/share/icons/hicolor/256x256/apps/dazuzeru-vovuva.png' <<<"$contents"
if grep -E '^\./usr/bin/.+' <<<"$contents" | grep -vqx './usr/bin/dazuzeru-vovuva'; then
    echo "bin/ holds more than the program" >&2
    exit 1
fi
grep -qx './usr/share/metainfo/com.calvetrix.DazuzeruVovuva.metainfo.xml' <<<"$contents"
unpacked=$(mktemp -d)
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/dazuzeru-vovuva.desktop"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/com.calvetrix.DazuzeruVovuva.metainfo.xml"
rm -rf "$unpacked"

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "./$deb" >/dev/null
trap 'apt-get remove -y -qq dazuzeru-vovuva >/dev/null' EXIT
home=$(mktemp -d)
mkdir -p "$home/config/Calvetrix"
printf '[General]\nlanguage=fr\n' >"$home/config/Calvetrix/Dazuzeru Vovuva.conf"
# The program runs until it is closed: a few seconds show its start.
set +e
log=$(HOME="$home" XDG_CONFIG_HOME="$home/config" QT_QPA_PLATFORM=offscreen DAZUZERU_SIMULATED_CAMERA=1 \
      QT_LOGGING_RULES='dazuzeru.app.debug=true' timeout 8 /usr/bin/dazuzeru-vovuva 2>&1)
set -e
rm -rf "$home"
if ! grep -q 'catalogue loaded: "/usr/share/dazuzeru-vovuva/translations/LUMVX_fr.qm"' <<<"$log"; then
    echo "the installed program did not load its French catalogue:" >&2
    echo "$log" >&2
    exit 1
fi
echo "installed, started in French, removed"
