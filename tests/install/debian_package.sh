#!/usr/bin/env bash
# Builds the Debian package into a temporary folder (cpack, as `make package` does) and checks
# it: the control fields, the shared libraries' packages worked out from the programs beside
# the named soundfont and fonts, exactly the files `cmake --install --prefix /usr` installs,
# stripped programs (the build folder's keep their debug information), and no errors from
# lintian where it is installed (its warnings are printed). Skipped without dpkg's tools.
#   debian_package.sh BINARY_DIR VERSION
set -euo pipefail
bindir=$(cd "$1" && pwd)
version=$2
for tool in cpack dpkg-deb dpkg-shlibdeps readelf; do
  command -v "$tool" >/dev/null || { echo "debian_package: $tool is not installed"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/t3_package_XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "debian_package: $*" >&2; exit 1; }

(cd "$bindir" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || fail "cpack failed: $(cat "$work/cpack.log")"
deb="$work/out/tarvel3_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb: $(ls "$work/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tarvel3 ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
description=$(field Description)
[ "$(printf '%s\n' "$description" | wc -l)" -gt 3 ] || fail "Description without a long text: $description"
depends=$(field Depends)
# The libraries with the least versions dpkg-shlibdeps finds in their symbols files, and what
# the game loads without linking it.
for dependency in 'libc6 (>= ' 'libsdl2-2.0-0 (>= ' 'libfluidsynth3 (>= ' 'libfreetype6 (>= ' \
                  'libfontconfig1 (>= ' 'libpng16-16 (>= ' timgm6mb-soundfont fonts-liberation2 fonts-dejavu-core; do
  [[ ", $depends" == *", $dependency"* ]] || fail "Depends lacks $dependency: $depends"
done

# The package holds what an install to /usr holds, file for file.
DESTDIR="$work/dest" cmake --install "$bindir" --prefix /usr --strip >"$work/install.log" || fail "cmake --install failed"
(cd "$work/dest" && find . -mindepth 1 ! -type d | sort) >"$work/installed.txt"
dpkg-deb -x "$deb" "$work/unpacked"
(cd "$work/unpacked" && find . -mindepth 1 ! -type d | sort) >"$work/packaged.txt"
diff -u "$work/installed.txt" "$work/packaged.txt" >"$work/files.diff" ||
  fail "the package and the install differ: $(cat "$work/files.diff")"
for f in ./usr/games/tarvel3 ./usr/bin/tarvel3-data ./usr/bin/tarvel3-replay ./usr/share/tarvel3/DATA/TARVEL3.VWP \
         ./usr/share/tarvel3/DATA/AMHERST.TTF ./usr/share/man/man6/tarvel3.6.gz ./usr/share/man/man1/tarvel3-data.1.gz \
         ./usr/share/man/man1/tarvel3-replay.1.gz ./usr/share/doc/tarvel3/copyright \
         ./usr/share/doc/tarvel3/changelog.gz ./usr/share/applications/org.tarvel3.Tarvel3.desktop \
         ./usr/share/metainfo/org.tarvel3.Tarvel3.metainfo.xml; do
  grep -qxF "$f" "$work/packaged.txt" || fail "the package lacks $f"
done
zcat "$work/unpacked/usr/share/doc/tarvel3/changelog.gz" | head -1 | grep -qF "tarvel3 ($version) " ||
  fail "the changelog's entry is not $version: $(zcat "$work/unpacked/usr/share/doc/tarvel3/changelog.gz" | head -1)"

for program in usr/games/tarvel3 usr/bin/tarvel3-data usr/bin/tarvel3-replay; do
  sections=$(readelf -S -W "$work/unpacked/$program")
  ! grep -qE '\.(debug_[a-z]+|symtab) ' <<<"$sections" || fail "$program is not stripped"
  [ "$(stat -c %a "$work/unpacked/$program")" = 755 ] || fail "$program is mode $(stat -c %a "$work/unpacked/$program")"
done
readelf -S -W "$bindir/tarvel3" | grep -q '\.debug_info ' || fail "the build folder's game lost its debug information"
# Every path root-owned, folders 755 and files 644 or 755.
dpkg-deb -c "$deb" >"$work/contents.txt"
! grep -vE '^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x) root/root ' "$work/contents.txt" >"$work/odd.txt" ||
  fail "paths with other modes or owners: $(cat "$work/odd.txt")"

if command -v lintian >/dev/null; then
  # lintian says it prefers not to run as root, on standard error; its findings go to standard output.
  status=0
  lintian --fail-on error "$deb" >"$work/lintian.txt" 2>"$work/lintian.err" || status=$?
  [ "$status" = 0 ] || fail "lintian found errors: $(cat "$work/lintian.txt" "$work/lintian.err")"
  echo "lintian: $(grep -c '^W: ' "$work/lintian.txt" || true) warnings"
  cat "$work/lintian.txt"
fi
echo "debian_package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
exit 0
