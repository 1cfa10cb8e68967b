#!/usr/bin/env bash
# Damaged save files in the saves folder: the Load Game window captions them "Damaged" and
# keeps them from being clicked, the good ones beside them load; F9 on a damaged quick save
# names the file and what is wrong in a message box and leaves the player where they were.
#   damaged_saves.sh REPLAY_BINARY BINARY_DIR PREFIX_REPLAY
set -euo pipefail
replay=$1
bindir=$(cd "$2" && pwd)
prefix=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/t3_damaged_saves_XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "damaged_saves: $*" >&2; exit 1; }

mkdir -p "$work/root"
ln -s "$bindir/DATA" "$work/root/DATA"
# A game saved in slot 1 by F5 and renamed: then the folder's files are damaged around it.
{ cat "$prefix"; printf 'key F5\nframes 1\nexpect game.saves.0.slot "quick"\n'; } >"$work/save.replay"
(cd "$work" && "$replay" --root "$work/root" save.replay) >"$work/save.out" 2>&1 || fail "save: $(cat "$work/save.out")"
saves="$work/root/Saves"
mv "$saves/quick.sav" "$saves/slot1.sav"
head -c 200 "$saves/slot1.sav" >"$saves/slot2.sav"
printf 'not a saved game\n' >"$saves/auto2.sav"
head -c 100 /dev/urandom >"$saves/quick.sav"
sed 's/^TARVEL3 SAVE 1$/TARVEL3 SAVE 7/' "$saves/slot1.sav" >"$saves/slot3.sav"

cat >"$work/load.replay" <<'REPLAY'
frames 2
# Keys count while the cursor is over the display.
move 400 300
key F9
frames 1
expect state 0
expect messageBoxes.0 {QUICK}
click-control WIN_MAINMENU Btn_LOADGAME
frames 1
expect windows.WIN_LOADGAME.controls.Lab_NoSaves.visible false
expect windows.WIN_LOADGAME.controls.Btn_Slot2.caption "Damaged"
expect windows.WIN_LOADGAME.controls.Btn_Slot2.enabled false
expect windows.WIN_LOADGAME.controls.Btn_Slot3.caption "Damaged"
expect windows.WIN_LOADGAME.controls.Btn_Slot3.enabled false
expect windows.WIN_LOADGAME.controls.Btn_Quick.caption "Damaged"
expect windows.WIN_LOADGAME.controls.Btn_Auto2.caption "Damaged"
expect windows.WIN_LOADGAME.controls.Btn_Auto2.enabled false
expect windows.WIN_LOADGAME.controls.Btn_Slot1.enabled true
expect game.saves.1 {"slot": "slot2", "day": null, "players": [], "when": null, "damaged": true}
click-control WIN_LOADGAME Btn_Slot1
frames 2
expect state 2
expect engine.rules "custom"
expect engine.seed 42
REPLAY
quick="\"Message: $saves/quick.sav is not a saved game of TARVEL 3\""
sed -i "s|{QUICK}|$quick|" "$work/load.replay"
(cd "$work" && "$replay" --root "$work/root" load.replay) >"$work/load.out" 2>&1 || fail "load: $(cat "$work/load.out")"
