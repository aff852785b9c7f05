#!/usr/bin/env bash
# Inside the X and D-Bus sessions: the accessibility bus first, then the scenarios.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
trap 'kill $launcher 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; then
        break
    fi
    sleep 0.1
done
# Debian's own Python: pyatspi is one of its modules.
/usr/bin/python3 "$here/e2e.py" "$@"
