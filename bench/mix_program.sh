#!/usr/bin/env bash
# Lasers of a catalogue lit together as a whole process: 60 lasers (20 red 615-660 nm, 20
# green 505-545 nm, 20 blue 440-470 nm, widths, max powers and efficiencies in steps, the
# same file every run) lit at D65 for the most lumens and for the fewest electrical watts of
# 2000 lm, beside one calculation of three wavelengths and the minimal QCoreApplication in
# the same run: the wall time of alternating runs (alternate_runs.py) and the instructions
# from start to exit (callgrind).
# Usage: bench/mix_program.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build}
calc=$build/cli/pelmora-calc
minimal=$build/bench/minimal_core_app
for program in "$calc" "$minimal"; do
  [ -x "$program" ] || { echo "missing $program: build it first" >&2; exit 1; }
done
export LC_ALL=C.UTF-8 LANG=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

catalogue=$work/sixty.csv
{
  echo "name,colour,wavelength_nm,fwhm_nm,max_power_w,wall_plug_efficiency"
  for k in $(seq 0 19); do
    awk -v k="$k" 'BEGIN {
      printf "R%02d,red,%.2f,%.2f,%.2f,%.3f\n", k, 615 + 45 * k / 19, 0.5 + (k % 5) * 0.8,
        0.5 + (k * 7 % 10) * 0.5, 0.10 + (k * 3 % 8) * 0.05
      printf "G%02d,green,%.2f,%.2f,%.2f,%.3f\n", k, 505 + 40 * k / 19, 0.2 + (k % 4) * 1.1,
        0.5 + (k * 3 % 10) * 0.5, 0.10 + (k * 5 % 8) * 0.04
      printf "B%02d,blue,%.2f,%.2f,%.2f,%.3f\n", k, 440 + 30 * k / 19, 1.0 + (k % 3) * 1.5,
        0.5 + (k * 9 % 10) * 0.5, 0.20 + (k * 7 % 6) * 0.045
    }'
  done
} >"$catalogue"

most="$calc --catalogue $catalogue --all"
electrical="$calc --catalogue $catalogue --all --objective electrical --lumens 2000"
echo "== 60 lasers lit together, whole process, against one calculation and the minimal program"
python3 "$here/bench/alternate_runs.py" "${RUNS:-300}" \
  "$minimal" "$calc 635 532 457" "$most" "$most --format csv" "$electrical"
if command -v valgrind >/dev/null; then
  for command in "$minimal" "$calc 635 532 457" "$most" "$electrical"; do
    # shellcheck disable=SC2086 # the arguments are words
    count=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null $command 2>&1 >/dev/null |
      sed -n 's|.*Collected : \([0-9]*\)|\1|p')
    printf '  instructions %10d  %s\n' "$count" "${command#"$build"/}"
  done
fi
