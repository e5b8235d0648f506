#!/bin/sh
# run-scenario.sh SCENARIO.py [ARGUMENTS...]: runs a black-box scenario in a session D-Bus of
# its own (dbus-run-session), where the scenario starts Xvfb, openbox and the AT-SPI bus.
# A missing tool skips the scenario (status 77, which CTest reads as skipped) with a line that
# names it and its Debian package; under CI (CI=true) a missing tool is a failure instead.
set -u

python=/usr/bin/python3
missing=""
need() { # need PACKAGE COMMAND-THAT-SUCCEEDS-WHEN-THERE...
  package=$1
  shift
  "$@" >/dev/null 2>&1 || missing="$missing $package"
}
need dbus-daemon sh -c 'command -v dbus-run-session'
need dbus-bin sh -c 'command -v dbus-send'
need xvfb sh -c 'command -v Xvfb'
need openbox sh -c 'command -v openbox'
need x11-utils sh -c 'command -v xprop'
need at-spi2-core test -x /usr/libexec/at-spi-bus-launcher
need xdotool sh -c 'command -v xdotool'
need imagemagick sh -c 'command -v import && command -v identify'
need python3 test -x "$python"
need python3-pyatspi "$python" -c 'import pyatspi'

if [ -n "$missing" ]; then
  echo "blackbox: missing Debian packages:$missing (./build.sh test installs them)" >&2
  if [ "${CI:-}" = true ]; then
    exit 1
  fi
  echo "blackbox: skipped" >&2
  exit 77
fi

# Qt's own platform and a session bus left from the caller would reach the program; the
# scenario sets what the program is to see.
unset QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
# -B: no bytecode left beside the scenarios in the source tree.
exec dbus-run-session -- "$python" -B "$@"
