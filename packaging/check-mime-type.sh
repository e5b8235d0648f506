#!/bin/sh
# check-mime-type.sh UPDATE_MIME_DATABASE MIME_XML: builds a shared MIME database from the one
# package file in a folder of its own and checks that it maps *.pelmora.json to
# application/x-pelmora-design, a kind of application/json. Fails on any message of the tool.
set -eu

tool=$1
package=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/pelmora-mime.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/mime/packages"
cp "$package" "$work/mime/packages/"

XDG_DATA_HOME=$work XDG_DATA_DIRS=$work "$tool" "$work/mime" >"$work/log" 2>&1 || { cat "$work/log"; echo "$tool failed"; exit 1; }
if [ -s "$work/log" ]; then
  cat "$work/log"
  echo "$tool reported the above"
  exit 1
fi
grep -qx '60:application/x-pelmora-design:\*\.pelmora\.json' "$work/mime/globs2" ||
  { cat "$work/mime/globs2"; echo "no glob *.pelmora.json for application/x-pelmora-design"; exit 1; }
grep -qx 'application/x-pelmora-design application/json' "$work/mime/subclasses" ||
  { echo "application/x-pelmora-design is not a kind of application/json"; exit 1; }
echo "application/x-pelmora-design: *.pelmora.json"
