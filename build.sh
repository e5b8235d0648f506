#!/usr/bin/env bash
# Set-up, build and run for a Debian 12 machine.
#   ./build.sh run [designer]
#                     install what is missing, build, start the window (or pelmora-designer)
#   ./build.sh test [BUILD...]
#                     install what is missing, build, run every test: in the builds named
#                     (dev, asan, public-qt, fuzz), or in all four
# Both can be repeated: nothing is installed or rebuilt twice.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build="$here/build"

# What building the dev tree (its tests and benchmarks included) and running the window need.
run_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-svg-dev libgl-dev libxcb1-dev
  libfontconfig-dev
  libgtest-dev libbenchmark-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  fonts-wqy-microhei fonts-dejavu-core
  xvfb xauth x11-utils imagemagick
)
# What only the test command needs besides: fuzzing, coverage, the packaging checks, the
# format check, the window manager some window tests run under, the desktop the black-box
# scenarios drive the programs on (a session bus, the AT-SPI bus and its Python bindings,
# synthetic input) and the outside implementation the spectral integrals are checked against.
test_packages=(
  openbox
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi xdotool
  clang libclang-rt-14-dev gcovr
  desktop-file-utils appstream shared-mime-info dpkg-dev file lintian
  clang-format git
  groff-base hyperfine time valgrind python3
  argyll
)

say() { printf '%s\n' "$*" >&2; }

# install_missing <package>...
install_missing() {
  local missing=()
  for p in "$@"; do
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

# configure_and_build <preset>: a preset of CMakePresets.json. Configuring every time lets a
# changed preset option reach an existing build tree; with nothing changed it takes about a
# second, and nothing is rebuilt.
configure_and_build() {
  local preset=$1 dir log werror=OFF
  dir=$(preset_dir "$preset")
  log="$dir.log"
  [ "${CI:-}" = true ] && werror=ON
  # Quiet unless something fails.
  {
    cmake --preset "$preset" -DPELMORA_WERROR=$werror &&
      cmake --build --preset "$preset" -j"$(nproc)"
  } >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
}

preset_dir() {
  case "$1" in
    dev) echo "$build" ;;
    *) echo "$here/build-$1" ;;
  esac
}

program="$build/ui/pelmora"
# The window's title as xwininfo shows it, once the window is up.
window_title='"Pelmora"'

# On a machine with no display the window goes to a virtual X server, and a screenshot of
# it shows what it looks like; the program runs until interrupted.
run_program() {
  if [ ! -x "$program" ]; then
    say "Built; there is no window to start yet."
    return 0
  fi
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$program"
  fi
  say "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): starting a virtual X server."
  local fd_file display xvfb_pid app_pid shot="$build/screenshot.png"
  fd_file=$(mktemp)
  Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$fd_file" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$fd_file" ] && break; sleep 0.1; done
  display=":$(head -n1 "$fd_file")"
  rm -f "$fd_file"
  trap 'kill $app_pid $xvfb_pid 2>/dev/null; exit 0' INT TERM
  DISPLAY=$display "$program" &
  app_pid=$!
  for _ in $(seq 100); do
    DISPLAY=$display xwininfo -root -tree 2>/dev/null | grep -qF "$window_title" && break
    sleep 0.1
  done
  sleep 0.5
  DISPLAY=$display import -window root "$shot"
  say "The window runs on display $display; screenshot: $shot"
  say "Press Ctrl+C to end it."
  wait $app_pid || true
  kill $xvfb_pid 2>/dev/null || true
}

run_tests() {
  local preset=$1
  say "== tests: $preset build"
  ctest --preset "$preset"
}

# The builds of the test command, in the order it runs them.
test_builds=(dev asan public-qt fuzz)
usage="usage: $0 run [designer] | test [${test_builds[*]}]..."

# is_one_of <word> <word>...: whether the first word is among the others.
is_one_of() {
  local word=$1 other
  shift
  for other in "$@"; do [ "$other" = "$word" ] && return 0; done
  return 1
}

# test_build <build>
test_build() {
  case "$1" in
    # The normal build.
    dev)
      configure_and_build dev
      run_tests dev
      ;;
    # The same suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
    asan)
      configure_and_build asan
      run_tests asan
      ;;
    # And on Qt's public API only, as where Qt's private headers are not installed.
    public-qt)
      configure_and_build public-qt
      run_tests public-qt
      ;;
    # The text rules under libFuzzer, a bounded time each.
    fuzz)
      configure_and_build fuzz
      say "== fuzzing"
      "$here/fuzz/run.sh" "$(preset_dir fuzz)" "${PELMORA_FUZZ_SECONDS:-30}"
      ;;
  esac
}

case "${1:-}" in
  run)
    case "${2:-}" in
      "") ;;
      designer)
        program="$build/designer/pelmora-designer"
        window_title='("pelmora-designer"'
        ;;
      *) say "$0: no program named '$2'; $usage"; exit 2 ;;
    esac
    install_missing "${run_packages[@]}"
    configure_and_build dev
    run_program
    ;;
  test)
    shift
    for name in "$@"; do
      is_one_of "$name" "${test_builds[@]}" || { say "$0: no build named '$name'; $usage"; exit 2; }
    done
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    # The builds named, or all of them; always in the order above.
    for name in "${test_builds[@]}"; do
      if [ $# -eq 0 ] || is_one_of "$name" "$@"; then
        test_build "$name"
      fi
    done
    ;;
  *)
    say "$usage"
    exit 2
    ;;
esac
