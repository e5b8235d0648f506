#!/bin/sh
# with-openbox.sh PROGRAM [ARGUMENTS...]: runs PROGRAM on the current X display under the
# openbox window manager, so that windows get frames and title bars as on a desktop.
set -eu
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT
# Ready once it has claimed the screen.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  { echo "openbox did not start" >&2; exit 1; }
"$@"
