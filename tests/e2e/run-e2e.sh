#!/usr/bin/env bash
# Runs the end-to-end scenarios against the built program, the way a user
# meets it: an X server of its own (Xvfb), a D-Bus session with the
# accessibility bus up before the program starts, and Debian's own Python 3
# with pyatspi as the assistive-technology client.
#
#   tests/e2e/run-e2e.sh <program> <output folder> [scenario ...]
#
# Each scenario leaves its screenshots and the program's log in the output
# folder; they are kept when a scenario fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
out=$(realpath -m "$2")
shift 2
mkdir -p "$out"
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    dbus-run-session -- "$here/session.sh" "$program" "$out" "$@"
