#!/usr/bin/env bash
# The release's files agree with the project version: NEWS.md's newest entry is the release,
# the AppStream metadata carries it with that entry's date and words and its licences, and
# the manual pages name it and render without a warning (groff -ww, and man -l where man is
# installed).
#   release_files.sh SOURCE_DIR BINARY_DIR VERSION
set -euo pipefail
srcdir=$1
bindir=$2
version=$3
fail() { echo "release_files: $*" >&2; exit 1; }

heading=$(grep -m1 '^## ' "$srcdir/NEWS.md") || fail "NEWS.md has no entry"
[[ "$heading" =~ ^##\ ([^ ]+)\ \(([0-9]{4}-[0-9]{2}-[0-9]{2})\)$ ]] || fail "NEWS.md's newest heading is \"$heading\""
[ "${BASH_REMATCH[1]}" = "$version" ] ||
  fail "NEWS.md's newest entry is ${BASH_REMATCH[1]}, the project version $version: write the release's entry"
date=${BASH_REMATCH[2]}
# The entry's words, as one line.
words() { tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }
notes=$(awk -v h="$heading" '$0 == h {on = 1; next} on && /^## / {exit} on' "$srcdir/NEWS.md" | words)
[ -n "$notes" ] || fail "NEWS.md's entry for $version has no words"

metainfo="$bindir/packaging/org.tarvel3.Tarvel3.metainfo.xml"
grep -q "<release version=\"$version\" date=\"$date\">" "$metainfo" || fail "$metainfo lacks the release $version of $date"
release=$(sed -n '/<release version/,/<\/release>/p' "$metainfo" | sed -n '/<p>/,/<\/p>/p' | sed 's/<\/\{0,1\}p>//' | words)
[ "$release" = "$notes" ] || fail "the AppStream release says \"$release\", NEWS.md \"$notes\""
grep -q '<project_license>MIT AND OFL-1.1</project_license>' "$metainfo" || fail "$metainfo lacks the project's licence"
grep -q '<metadata_license>CC0-1.0</metadata_license>' "$metainfo" || fail "$metainfo lacks the metadata's licence"

for page in tarvel3.6 tarvel3-data.1 tarvel3-replay.1; do
  page="$bindir/packaging/$page"
  head -1 "$page" | grep -qF " $date \"Tarvel 3 $version\"" || fail "$page is headed $(head -1 "$page")"
  groff -ww -man -Tutf8 "$page" >/dev/null 2>"$page.groff.log" || fail "groff failed on $page"
  [ ! -s "$page.groff.log" ] || fail "groff warns: $(cat "$page.groff.log")"
  if command -v man >/dev/null; then
    MANWIDTH=80 man --warnings=w -l "$page.gz" >"$page.txt" 2>"$page.man.log" || fail "man -l failed on $page.gz"
    [ ! -s "$page.man.log" ] || fail "man -l warns: $(cat "$page.man.log")"
  fi
done
if command -v man >/dev/null; then
  for text in "tarvel3 - fantasy strategy game" "tarvel3 $version" "CONFIG.INI" "Saves/" "XDG_DATA_HOME" "Alt+Enter"; do
    grep -qF -- "$text" "$bindir/packaging/tarvel3.6.txt" || fail "the rendered page lacks \"$text\""
  done
fi
exit 0
