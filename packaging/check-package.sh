#!/bin/sh
# check-package.sh CPACK CPACK_CONFIG: makes the Debian package with CPack from the build
# tree that CPACK_CONFIG belongs to, into a folder of its own, and runs lintian on it. Fails
# on any error or warning lintian reports, and where the changelog's latest entry is not the
# package's version; skips (77) where a tool it needs is missing.
set -eu

cpack=$1
config=$2

for tool in "$cpack" lintian dpkg-shlibdeps dpkg-parsechangelog file; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pelmora-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$cpack" --config "$config" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "cpack failed"; exit 1; }

set -- "$work"/*.deb
if [ "$#" -ne 1 ] || [ ! -f "$1" ]; then
  cat "$work/cpack.log"
  echo "cpack made no single package in $work"
  exit 1
fi

package=$1

# Information tags are shown as well, but only errors and warnings fail.
lintian --display-info --fail-on error,warning --tag-display-limit 0 "$package"

version=$(dpkg-deb --field "$package" Version)
dpkg-deb --fsys-tarfile "$package" |
  tar -xO ./usr/share/doc/pelmora/changelog.gz | gzip -dc >"$work/changelog"
logged=$(dpkg-parsechangelog --file "$work/changelog" --show-field Version)
if [ "$logged" != "$version" ]; then
  echo "the changelog's latest entry is $logged, the package is $version"
  exit 1
fi
