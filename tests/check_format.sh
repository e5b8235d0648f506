#!/usr/bin/env bash
# tests/check_format.sh <clang-format> <source-dir>: every tracked C and C++ source and header
# is laid out as .clang-format says. The CIE table (.inc) is data, one row a line, and is left
# out. Outside a git work tree there is no list of tracked files, and the check is skipped.
set -euo pipefail
clang_format=$1
cd "$2"
if [ ! -e .git ]; then
  echo "not a git work tree: no tracked files to check"
  exit 77
fi
mapfile -d '' files < <(git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.cxx' '*.h' '*.hh' '*.hpp')
if [ ${#files[@]} -eq 0 ]; then
  echo "no tracked C or C++ file found" >&2
  exit 1
fi
"$clang_format" --dry-run -Werror "${files[@]}"
echo "${#files[@]} files as .clang-format lays them out ($("$clang_format" --version))"
