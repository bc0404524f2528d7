#!/usr/bin/env bash
# The scene file type that the program's desktop entry declares is the one its
# MIME definition gives *.zvs files, once installed as the README says for a
# user of the test's own (a folder in the working directory, the test's build
# folder). Needs update-mime-database (shared-mime-info) and gio (GLib).
#   desktop_file_type.sh zelvanor-mime.xml zelvanor.desktop
set -eu
mime_xml=$1
desktop=$2
for tool in update-mime-database gio xmllint; do
  command -v "$tool" >/dev/null || { echo "desktop_file_type: no $tool, nothing checked"; exit 0; }
done
home=$PWD/desktop_file_type
rm -rf "$home"
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config
mkdir -p "$XDG_DATA_HOME/mime/packages" "$XDG_CONFIG_HOME"

xmllint --noout "$mime_xml"
type=$(sed -n 's/^MimeType=\([^;]*\);$/\1/p' "$desktop")
[[ -n "$type" ]] || { echo "no MimeType line in $desktop"; exit 1; }
cp "$mime_xml" "$XDG_DATA_HOME/mime/packages/"
update-mime-database "$XDG_DATA_HOME/mime"

echo "ZV_SCENE_TYPE 8" >"$home/walk.zvs"
found=$(gio info -a standard::content-type "$home/walk.zvs" | sed -n 's/^ *standard::content-type: //p')
echo "walk.zvs: $found (the entry opens $type)"
[[ "$found" == "$type" ]] || exit 1
