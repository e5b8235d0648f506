#!/usr/bin/env bash
# Instructions each program runs from process start to the end of its first frame (the end of
# its first QBackingStore::flush), counted by callgrind. Unlike times, the count does not move
# with other work on the machine, so it shows a change of a few per cent in one run.
#
#   bench/startup_instructions.sh PROGRAM...
#
# Needs DISPLAY (run it under xvfb-run, as startup_bench) and valgrind. Counts the main thread
# and Qt's threads, not the X server.
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 PROGRAM..." >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

first=
for program in "$@"; do
  out="$work/$(basename "$program")"
  valgrind --tool=callgrind --dump-after='QBackingStore::flush*' \
    --callgrind-out-file="$out" "$program" >/dev/null 2>"$out.log" &
  pid=$!
  # The first dump is written when the first frame has been handed to X.
  for _ in $(seq 600); do
    [ -s "$out.1" ] && break
    sleep 0.2
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ ! -s "$out.1" ]; then
    echo "$program: no frame within 120 s" >&2
    exit 1
  fi
  count=$(sed -n 's/^summary: //p' "$out.1")
  first=${first:-$count}
  awk -v p="$program" -v n="$count" -v f="$first" \
    'BEGIN { printf "%-32s %14.0f instructions  %.3fx\n", p, n, n / f }'
done
