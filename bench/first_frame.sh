#!/usr/bin/env bash
# The designer's first frame beside the calculator window's, each beside the bare Qt window:
# startup_bench's times (RUNS rounds, 30 by default) and startup_instructions.sh's counts, on
# one virtual X server with no window manager. The designer starts with settings of its own,
# empty, as on a first start.
#
#   bench/first_frame.sh [BUILD_DIR]
#
# Needs xvfb-run and valgrind, and the dev build's bare_window, startup_bench, pelmora and
# pelmora-designer.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${RUNS:-30}
programs=("$build/bench/bare_window" "$build/ui/pelmora" "$build/designer/pelmora-designer")
for program in "$build/bench/startup_bench" "${programs[@]}"; do
  [ -x "$program" ] || { echo "$0: $program is not built" >&2; exit 2; }
done

settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
export XDG_CONFIG_HOME="$settings/config" XDG_DATA_HOME="$settings/data"
export XDG_RUNTIME_DIR="$settings" LC_ALL=C.UTF-8 LANG=C.UTF-8
# No session bus: the accessibility bridge does not look for one.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/pelmora-bench-bus
unset QT_QPA_PLATFORM

server=(xvfb-run -a -s "-screen 0 1920x1200x24 -nolisten tcp")
echo "== startup_bench, $runs rounds"
"${server[@]}" "$build/bench/startup_bench" --runs "$runs" "${programs[@]}"
echo "== instructions (callgrind)"
"${server[@]}" "$here/startup_instructions.sh" "${programs[@]}"
