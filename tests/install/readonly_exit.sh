#!/usr/bin/env bash
# A program folder that cannot be written keeps no settings: the game says so once at the
# start and reads and writes them in the player's configuration folder, starting from the
# CONFIG.INI beside the program; Exit ends the game and the next start reads them back.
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
config="$work/config/tarvel3/CONFIG.INI"
told="CONFIG.INI: $work/root/CONFIG.INI cannot be written; the settings are kept in $config"
grep -qF "$told" "$work/err.log" || fail "the player was not told: $(cat "$work/err.log")"
[ "$(grep -c "CONFIG.INI" "$work/err.log")" = 1 ] || fail "told more than once: $(cat "$work/err.log")"
[ -f "$config" ] || fail "no $config"
grep -q '^ShowFPS=1' "$config" || fail "$config lacks ShowFPS=1: $(cat "$config")"
grep -q '^Width=800' "$config" || fail "$config lacks the settings: $(cat "$config")"
# The next start reads what Exit wrote, not the file beside the program.
sed -i 's/^ShowFPS=1/ShowFPS=0/' "$config"
printf 'frames 2\nexpect settings.showFPS false\n' >"$work/again.replay"
(cd "$work" && XDG_CONFIG_HOME="$work/config" "${drop[@]}" "$replay" --root "$work/root" again.replay) \
  >"$work/out.log" 2>"$work/err.log" || fail "the next start did not read $config: $(cat "$work/out.log" "$work/err.log")"
exit 0
