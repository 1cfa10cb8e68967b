#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and plays the installed game through its replay
# tool, without --root, with a temporary HOME: the data comes from ../share/tarvel3/, Exit
# writes ~/.config/tarvel3/CONFIG.INI and the next start reads it. The desktop entry and the
# AppStream metadata are validated where the tools are installed. Without data anywhere, the
# program says where it looked.
#   installed_game.sh BINARY_DIR
set -euo pipefail
bindir=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/t3_install_XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "installed_game: $*" >&2; exit 1; }

DESTDIR="$work/dest" cmake --install "$bindir" --prefix /usr >"$work/install.log" || fail "cmake --install failed: $(cat "$work/install.log")"
prefix="$work/dest/usr"
for f in games/tarvel3 bin/tarvel3-replay bin/tarvel3-data share/tarvel3/DATA/TARVEL3.VWP \
         share/applications/org.tarvel3.Tarvel3.desktop share/metainfo/org.tarvel3.Tarvel3.metainfo.xml \
         share/icons/hicolor/48x48/apps/org.tarvel3.Tarvel3.png share/icons/hicolor/256x256/apps/org.tarvel3.Tarvel3.png; do
  [ -e "$prefix/$f" ] || fail "$f was not installed"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/org.tarvel3.Tarvel3.desktop" || fail "the desktop entry is not valid"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.tarvel3.Tarvel3.metainfo.xml" >"$work/as.log" 2>&1 ||
    fail "the AppStream metadata is not valid: $(cat "$work/as.log")"
fi

mkdir -p "$work/home"
cat >"$work/first.replay" <<'REPLAY'
frames 2
expect settings.showFPS false
click-control WIN_MAINMENU Btn_OPTIONS
frames 1
click-control WIN_OPTIONS Btn_GFX
frames 1
click-control WIN_OPT_GFX CB_FPS
frames 1
expect settings.showFPS true
click-control WIN_OPT_GFX Btn_PREV
frames 1
click-control WIN_OPTIONS Btn_PREV
frames 1
click-control WIN_MAINMENU Btn_EXIT
frames 1
REPLAY
cat >"$work/second.replay" <<'REPLAY'
frames 2
expect settings.showFPS true
REPLAY
run() {
  (cd "$work" && env -u XDG_CONFIG_HOME HOME="$work/home" "$prefix/bin/tarvel3-replay" "$1") >"$work/run.log" 2>&1 ||
    fail "$1 failed: $(cat "$work/run.log")"
}
run first.replay
config="$work/home/.config/tarvel3/CONFIG.INI"
[ -f "$config" ] || fail "Exit did not write $config"
grep -q '^ShowFPS=1' "$config" || fail "CONFIG.INI lacks ShowFPS=1: $(cat "$config")"
[ ! -e "$prefix/bin/CONFIG.INI" ] && [ ! -e "$prefix/share/tarvel3/CONFIG.INI" ] || fail "settings were written beside the program"
run second.replay

# A program with no data beside it and none installed says where it looked.
mkdir -p "$work/lonely/bin"
cp "$prefix/bin/tarvel3-replay" "$work/lonely/bin/"
status=0
(cd "$work" && HOME="$work/home" "$work/lonely/bin/tarvel3-replay" second.replay) >"$work/run.log" 2>&1 || status=$?
[ "$status" = 2 ] || fail "without data the replay ended with status $status"
grep -qF "Cannot find the game's data (DATA) in $work/lonely/bin or $work/lonely/share/tarvel3" "$work/run.log" ||
  fail "without data the replay said: $(cat "$work/run.log")"
exit 0
