#!/usr/bin/env bash
# Fails when a translation source is out of date with the texts in the code
# (lupdate into a temporary copy changes it) or holds an entry that is not
# finished: unfinished, vanished or obsolete, or an empty translation.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for source in "$root"/resources/translations/*.ts; do
    copy="$work/$(basename "$source")"
    cp "$source" "$copy"
    (cd "$root" && "$lupdate" -silent -locations none -no-obsolete src -ts "$copy") >/dev/null
    if ! diff -u "$source" "$copy" >"$work/diff"; then
        echo "$(basename "$source") is out of date with the code (run: make translations):"
        head -40 "$work/diff"
        status=1
    fi
    if grep -nE 'type="(unfinished|vanished|obsolete)"|<translation>\s*</translation>|<translation/>' "$source"; then
        echo "$(basename "$source") has entries that are not finished (above)."
        status=1
    fi
done
exit $status
