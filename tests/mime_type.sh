#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The catalogue file's type, as the desktop's type database takes it in: a file named DVD.plist
# is of that type, which is a kind of XML, and the menu entry opens it.
#   bash mime_type.sh MIME_XML DESKTOP_FILE
set -euo pipefail
mime_xml=$1
desktop_file=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/mime/packages"
cp "$mime_xml" "$work/mime/packages/filmstashhtml.xml"
XDG_DATA_DIRS=$work update-mime-database "$work/mime"

type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$mime_xml")
fail() { echo "mime_type: $*" >&2; exit 1; }
[ -n "$type" ] || fail "no type defined"
# A literal name, so that it comes before the "*.plist" pattern of property lists.
grep -qx "[0-9]*:$type:DVD.plist:cs" "$work/mime/globs2" || fail "no glob DVD.plist for $type: $(cat "$work/mime/globs2")"
grep -qx "$type application/xml" "$work/mime/subclasses" || fail "$type is not a kind of application/xml"
grep -qx "MimeType=\(.*;\)\?$type;.*" "$desktop_file" || fail "the menu entry does not name $type"
echo "mime_type: DVD.plist is $type, a kind of application/xml, opened by the menu entry"
