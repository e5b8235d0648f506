#!/usr/bin/env bash
# pelmora-calc as a whole process, beside its yardsticks in the same run:
#   1. one calculation against a minimal QCoreApplication printing one line: the wall time
#      of alternating runs (alternate_runs.py) and the instructions (callgrind), each with
#      its ratio; and one calculation from the colour-matching functions (--spectral, and
#      emitters with widths) against the table path's (target: within 1.2 times);
#   2. the whole accepted space as CSV to /dev/null against the core sweep benchmark,
#      with elapsed time and peak memory, and a small sweep's peak memory beside it; the
#      same space with 2 nm Gaussian emitters against the table sweep (target: 3 times);
#   3. a 1200 x 1000 PNG diagram.
# Usage: bench/calc_program.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build}
calc=$build/cli/pelmora-calc
minimal=$build/bench/minimal_core_app
core_bench=$build/bench/calc_bench
for program in "$calc" "$minimal" "$core_bench"; do
  [ -x "$program" ] || { echo "missing $program: build it first" >&2; exit 1; }
done
export LC_ALL=C.UTF-8 LANG=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== one calculation, whole process, against the minimal QCoreApplication"
python3 "$here/bench/alternate_runs.py" "${RUNS:-300}" \
  "$minimal" "$calc 635 532 457" "$calc 635 532 457 --format csv" \
  "$calc 635 532 457 --spectral" "$calc 638/1.5:2+655/1 520/2 450"
# Instructions from start to exit, which the load of the machine does not move.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's|.*Collected : \([0-9]*\)|\1|p'
}
if command -v valgrind >/dev/null; then
  yardstick=$(instructions "$minimal")
  printf '  instructions %-40s %10d\n' "minimal_core_app" "$yardstick"
  for arguments in "635 532 457" "635 532 457 --format csv" "635 532 457 --spectral" \
    "638/1.5:2+655/1 520/2 450"; do
    # shellcheck disable=SC2086 # the arguments are words
    count=$(instructions "$calc" $arguments)
    printf '  instructions %-40s %10d  ratio %.3f\n' "pelmora-calc $arguments" "$count" \
      "$(python3 -c "print($count / $yardstick)")"
    [ "$arguments" = "635 532 457" ] && table=$count
  done
  # The functions' path against the table path's, the same process otherwise.
  for arguments in "635 532 457 --spectral" "638/1.5:2+655/1 520/2 450"; do
    # shellcheck disable=SC2086 # the arguments are words
    count=$(instructions "$calc" $arguments)
    printf '  %-53s ratio %.3f to the table path\n' "pelmora-calc $arguments" \
      "$(python3 -c "print($count / $table)")"
  done
fi

# measure LABEL COMMAND...: elapsed seconds and peak resident set of a command.
measure() {
  local label=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null
  read -r elapsed rss <"$work/time"
  printf '  %-45s %7.2f s  peak RSS %7d KiB\n' "$label" "$elapsed" "$rss"
  echo "$elapsed" >"$work/last"
}

echo "== the whole accepted space as CSV, beside the core sweep"
# The core sweep solves the window's five white points; --white all holds every named preset
# of the command line, so the two are compared per row.
whites=$("$calc" --sweep 635 532 457 --white all --format csv | tail -n +2 | wc -l)
echo "  --white all: $whites white points a triple; the core sweep: 5"
for round in $(seq "${ROUNDS:-3}"); do
  "$core_bench" --benchmark_filter=BM_SweepAcceptedInputs --benchmark_repetitions=1 \
    --benchmark_format=json >"$work/core.json" 2>/dev/null
  core=$(python3 -c "import json,sys; b=json.load(open(sys.argv[1]))['benchmarks'][0]; \
print(b['real_time'] / 1000.0)" "$work/core.json")
  printf '  round %d: core sweep (BM_SweepAcceptedInputs) %.3f s\n' "$round" "$core"
  measure "pelmora-calc full sweep, CSV to /dev/null" \
    "$calc" --sweep 581-829 501-579 381-499 --white all --format csv
  full=$(cat "$work/last")
  printf '  ratio to the core sweep: %.2f as a whole, %.2f a row\n' \
    "$(python3 -c "print($full / $core)")" "$(python3 -c "print($full / $core * 5 / $whites)")"
done
# The whole accepted space with 2 nm Gaussian emitters (the colour-matching functions'
# sweep) against the table sweep of the same run, at D65 (target: within 3 times).
measure "pelmora-calc table sweep, D65" \
  "$calc" --sweep 581-829 501-579 381-499 --format csv
table=$(cat "$work/last")
measure "pelmora-calc 2 nm Gaussian sweep, D65" \
  "$calc" --sweep 581-829/2 501-579/2 381-499/2 --format csv
printf '  ratio of the Gaussian sweep to the table sweep: %.2f\n' \
  "$(python3 -c "print($(cat "$work/last") / $table)")"
measure "pelmora-calc small sweep (600-601 ...)" \
  "$calc" --sweep 600-601 501-579 381-499 --white all --format csv
measure "pelmora-calc one calculation" "$calc" 635 532 457
echo "  full sweep rows: $("$calc" --sweep 581-829 501-579 381-499 --white all --format csv | wc -l) lines (with the header)"

echo "== a 1200 x 1000 PNG diagram"
if [ ! -f "$build/cli/pelmora-calc-plot.so" ]; then
  echo "  (no diagram module in $build/cli: skipped)"
  exit 0
fi
hyperfine -N --warmup 3 --runs "${PLOT_RUNS:-20}" \
  "$calc 630 532 467 --plot $work/diagram.png --size 1200x1000" \
  "$calc 630 532 467 --plot $work/diagram.svg --size 1200x1000" 2>&1 |
  grep -E "Benchmark|Time"
