#!/usr/bin/env bash
# fuzz/run.sh <build-dir> <seconds>: runs every fuzzer for a bounded time, starting from the
# committed corpus (read only) and keeping what it finds in the build directory. A crash,
# a timeout, a broken property or a sanitizer report fails the run.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$1
seconds=$2
status=0
for corpus in "$here"/corpus/*/; do
  name=$(basename "$corpus")
  fuzzer="$build/fuzz/${name}_fuzzer"
  work="$build/fuzz/corpus/$name"
  mkdir -p "$work" "$build/fuzz/findings"
  if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/fuzz/findings/$name-" "$work" "$corpus" \
      >"$build/fuzz/$name.log" 2>&1; then
    echo "fuzzer $name failed; see $build/fuzz/$name.log and $build/fuzz/findings/" >&2
    tail -n 30 "$build/fuzz/$name.log" >&2
    status=1
  else
    runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz/$name.log" | grep -o '[0-9]*$')
    echo "fuzzer $name: ${runs:-?} inputs in ${seconds}s, no failure"
  fi
done
exit $status
