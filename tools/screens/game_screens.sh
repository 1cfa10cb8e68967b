#!/usr/bin/env bash
# Screenshots of every screen of the real game, driven headless through tarvel3-replay, at
# both screen sizes the game offers, the larger one in both colour depths:
#   game_screens.sh BUILD_DIR OUT_DIR
# writes OUT_DIR/game-800x600x32/, OUT_DIR/game-1024x768x32/ and OUT_DIR/game-1024x768x16/
# (each folder made anew).
# BUILD_DIR is a build folder with tarvel3-replay and DATA/ in it.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR OUT_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
replay="$build/tarvel3-replay"
if [ ! -x "$replay" ] || [ ! -d "$build/DATA" ]; then
  echo "$build has no tarvel3-replay or no DATA/: build the game first" >&2
  exit 2
fi
mkdir -p "$2"
out=$(cd "$2" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/t3_screens_XXXXXX")
trap 'rm -rf "$work"' EXIT

# The walk through the game: every window the menus open, each new-game page (two players,
# so that the player window shows two pages; then the custom game's map page), the credits
# after the fire has burnt for a while, and the game with its status windows.
cat >"$work/screens.replay" <<'SCRIPT'
frames 3
screenshot 01_main_menu.png

click-control WIN_MAINMENU Btn_LOADGAME
frames 2
screenshot 02_load_game.png
click-control WIN_LOADGAME Btn_PREV
frames 1

click-control WIN_MAINMENU Btn_OPTIONS
frames 2
screenshot 03_options.png
click-control WIN_OPTIONS Btn_GFX
frames 2
screenshot 04_options_graphics.png
click-control WIN_OPT_GFX Btn_PREV
frames 1
click-control WIN_OPTIONS Btn_Music
frames 2
screenshot 05_options_music.png
click-control WIN_OPT_MIDI Btn_PREV
frames 1
click-control WIN_OPTIONS Btn_PREV
frames 1

click-control WIN_MAINMENU Btn_INFO
frames 2
screenshot 06_info.png
click-control WIN_INFO Btn_Credits
frames 60
screenshot 07_credits.png
click-control WIN_CREDITS Btn_PREV
frames 1
click-control WIN_INFO Btn_PREV
frames 1

click-control WIN_MAINMENU Btn_NEWGAME
frames 1
click-control WIN_NEWGAME_MAIN SE_Players
frames 1
key VK_UP
frames 2
screenshot 08_newgame_main.png
click-control WIN_NEWGAME_MAIN Btn_NEXT
frames 2
screenshot 09_newgame_player_1.png
click-control WIN_NEWGAME_CHAR Btn_NEXT
frames 2
screenshot 10_newgame_player_2.png
click-control WIN_NEWGAME_CHAR Btn_NEXT
frames 2
expect windows.WIN_NEWGAME_STORY.visible true
screenshot 11_newgame_story.png

# Back to the first page and the custom game, whose last page is the map.
click-control WIN_NEWGAME_STORY Btn_PREV
frames 1
click-control WIN_NEWGAME_CHAR Btn_PREV
frames 1
click-control WIN_NEWGAME_CHAR Btn_PREV
frames 1
click-control WIN_NEWGAME_MAIN CB_Custom
frames 1
click-control WIN_NEWGAME_MAIN Btn_NEXT
frames 1
click-control WIN_NEWGAME_CHAR Btn_NEXT
frames 1
click-control WIN_NEWGAME_CHAR Btn_NEXT
frames 2
expect windows.WIN_NEWGAME_MAP.visible true
screenshot 12_newgame_map.png

click-control WIN_NEWGAME_MAP Btn_NEXT
frames 3
expect state 2
screenshot 13_game.png
click-control WIN_STATUS1 Btn_Next
frames 2
screenshot 14_game_next_unit.png
click-control WIN_STATUS2 Btn_Next
frames 2
screenshot 15_game_next_player.png
click-control WIN_STATUS3 Btn_Opt
frames 2
screenshot 16_game_options.png
SCRIPT

# Full screen, so that the display takes the depth asked for.
for size in 800x600x32 1024x768x32 1024x768x16; do
  IFS=x read -r width height bits <<<"$size"
  root="$work/root-$size"
  mkdir -p "$root"
  ln -s "$build/DATA" "$root/DATA"
  printf '[Graphic]\r\nFullScreen=1\r\nSystemMem=0\r\nVBlank=1\r\nShowFPS=0\r\nWidth=%s\r\nHeight=%s\r\nBits=%s\r\n[MIDI]\r\nPlayMIDI=1\r\n' \
    "$width" "$height" "$bits" >"$root/CONFIG.INI"
  dest="$out/game-$size"
  rm -rf "$dest"
  mkdir -p "$dest"
  if ! (cd "$dest" && "$replay" --root "$root" "$work/screens.replay"); then
    echo "the screens of $size could not be made" >&2
    exit 1
  fi
  echo "$dest: $(ls "$dest" | wc -l) screens"
done
