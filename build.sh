#!/usr/bin/env bash
# Set-up, build and run for a Debian 12 machine.
#   ./build.sh run    install what is missing, build, start the window
#   ./build.sh test   install what is missing, build, run every test
# Both can be repeated: nothing is installed or rebuilt twice.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build="$here/build"

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libbenchmark-dev
  fonts-wqy-microhei
  xvfb xauth x11-utils imagemagick
)

say() { printf '%s\n' "$*" >&2; }

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  say "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

configure_and_build() {
  local werror=OFF
  [ "${CI:-}" = true ] && werror=ON
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DPELMORA_WERROR=$werror >"$build.log" 2>&1 ||
      { cat "$build.log" >&2; exit 1; }
  fi
  # Quiet unless something fails.
  cmake --build "$build" -j"$(nproc)" >"$build.log" 2>&1 || { cat "$build.log" >&2; exit 1; }
}

run_tests() {
  (cd "$build" && ctest --output-on-failure --no-tests=error)
}

case "${1:-}" in
  run)
    install_missing
    configure_and_build
    ;;
  test)
    install_missing
    configure_and_build
    run_tests
    ;;
  *)
    say "usage: $0 run|test"
    exit 2
    ;;
esac
