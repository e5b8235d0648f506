#!/usr/bin/env bash
# Instructions each program runs from process start until its window is mapped (the request
# xcb_map_window), and until the end of its first frame (the end of its first
# QBackingStore::flush), counted by callgrind. Unlike times, the counts do not move with other
# work on the machine, so they show a change of a few per cent in one run.
#
#   bench/startup_instructions.sh PROGRAM...
#
# Needs DISPLAY (run it under xvfb-run, as startup_bench) and valgrind. Counts the main thread
# and Qt's threads, not the X server. Ratios are to the first program.
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 PROGRAM..." >&2; exit 2; }
command -v valgrind >/dev/null || {
  echo "$0: needs valgrind (apt-get install valgrind)" >&2
  exit 2
}
[ -n "${DISPLAY:-}" ] || { echo "$0: needs DISPLAY: run it under xvfb-run" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

summary() { sed -n 's/^summary: //p' "$1"; }

first_mapped=
first_drawn=
printf '%-32s %16s %16s\n' program "to mapped" "to first frame"
n=0
for program in "$@"; do
  # Numbered, so that two builds of one program keep dumps of their own.
  out="$work/$((n += 1))-$(basename "$program")"
  # Each dump holds the instructions since the one before it: the first ends where the
  # window is mapped, the second where the first frame has been handed to X.
  valgrind --tool=callgrind --dump-before='xcb_map_window' \
    --dump-after='QBackingStore::flush*' \
    --callgrind-out-file="$out" "$program" >/dev/null 2>"$out.log" &
  pid=$!
  # A dump is complete once its last line, the totals, is written.
  for _ in $(seq 600); do
    grep -qs '^totals:' "$out.2" && break
    sleep 0.2
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if ! grep -qs '^totals:' "$out.2"; then
    echo "$program: no frame within 120 s" >&2
    exit 1
  fi
  mapped=$(summary "$out.1")
  drawn=$((mapped + $(summary "$out.2")))
  first_mapped=${first_mapped:-$mapped}
  first_drawn=${first_drawn:-$drawn}
  awk -v p="$program" -v m="$mapped" -v d="$drawn" -v fm="$first_mapped" -v fd="$first_drawn" \
    'BEGIN { printf "%-32s %9.1f M %.3fx %9.1f M %.3fx\n", p, m / 1e6, m / fm, d / 1e6, d / fd }'
done
