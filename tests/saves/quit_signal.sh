#!/usr/bin/env bash
# A quit signal (or the end of the session) does not ask about a game with actions since its
# last save: it saves the game as the newest autosave and the game quits; the next start
# loads that autosave as the game stood. A game with nothing new quits on a signal or a close
# without asking and without another autosave.
#   quit_signal.sh REPLAY_BINARY BINARY_DIR PREFIX_REPLAY
# PREFIX_REPLAY starts the custom game the scripts go on with.
set -euo pipefail
replay=$1
bindir=$(cd "$2" && pwd)
prefix=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/t3_quit_signal_XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "quit_signal: $*" >&2; exit 1; }

run() {  # run NAME: runs $work/NAME.replay in the program folder $work/root
  (cd "$work" && "$replay" --root "$work/root" "$1.replay") >"$work/$1.out" 2>"$work/$1.err" ||
    fail "$1 ended with status $?: $(cat "$work/$1.err")"
  grep -q "the game quit" "$work/$1.out" || [ "${2:-}" = "stays" ] || fail "$1: the game did not quit: $(cat "$work/$1.out")"
}

mkdir -p "$work/root"
ln -s "$bindir/DATA" "$work/root/DATA"
{ cat "$prefix"; printf 'key VK_RIGHT\nframes 1\nexpect engine.units.0.x 4\nquit-signal\nframes 1\n'; } >"$work/signal.replay"
run signal
[ -f "$work/root/Saves/auto1.sav" ] && [ -f "$work/root/Saves/auto2.sav" ] ||
  fail "no autosave of the game the signal ended: $(ls "$work/root/Saves")"

cat >"$work/load.replay" <<'REPLAY'
frames 2
click-control WIN_MAINMENU Btn_LOADGAME
frames 1
expect game.saves.0.slot "auto1"
expect game.saves.1.slot "auto2"
click-control WIN_LOADGAME Btn_Auto1
frames 2
expect state 2
expect engine.units.0.x 4
expect engine.units.0.mp 4
REPLAY
run load stays

for how in quit-signal close; do
  rm -rf "$work/root/Saves"
  { cat "$prefix"; printf '%s\nframes 1\n' "$how"; } >"$work/$how.replay"
  run "$how"
  [ "$(ls "$work/root/Saves")" = "auto1.sav" ] || fail "$how: saves besides the first turn's: $(ls "$work/root/Saves")"
done
