#!/usr/bin/env bash
# Exit in a program folder that cannot be written still ends the game: the player is told
# once, and the settings go to the player's configuration folder instead.
#   readonly_exit.sh REPLAY_BINARY BINARY_DIR
set -euo pipefail
replay=$1
bindir=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/t3_readonly_XXXXXX")
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "readonly_exit: $*" >&2; exit 1; }

mkdir -p "$work/root" "$work/config"
ln -s "$bindir/DATA" "$work/root/DATA"
printf '[Graphic]\r\nShowFPS=1\r\n' >"$work/root/CONFIG.INI"
cat >"$work/exit.replay" <<'REPLAY'
frames 2
expect settings.showFPS true
click-control WIN_MAINMENU Btn_EXIT
frames 1
REPLAY
chmod 555 "$work/root"
# A privileged user writes anywhere; without the right to pass over file permissions the
# folder is as closed to it as to anyone.
drop=()
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  drop=(setpriv --bounding-set=-dac_override,-dac_read_search --inh-caps=-dac_override,-dac_read_search)
fi
status=0
(cd "$work" && XDG_CONFIG_HOME="$work/config" "${drop[@]}" "$replay" --root "$work/root" exit.replay) \
  >"$work/out.log" 2>"$work/err.log" || status=$?
[ "$status" = 0 ] || fail "Exit ended the run with status $status: $(cat "$work/err.log")"
grep -q "Unable to write to" "$work/err.log" || fail "the player was not told: $(cat "$work/err.log")"
[ "$(grep -c "Unable to write to" "$work/err.log")" = 1 ] || fail "told more than once: $(cat "$work/err.log")"
config="$work/config/tarvel3/CONFIG.INI"
[ -f "$config" ] || fail "no $config"
grep -q '^ShowFPS=1' "$config" || fail "$config lacks ShowFPS=1: $(cat "$config")"
grep -q '^Width=800' "$config" || fail "$config lacks the settings: $(cat "$config")"
exit 0
