#!/usr/bin/env bash
# Runs one replay script twice, painting what changed and painting everything every frame,
# with a screenshot after every `frames` step, and requires every pair of screenshots to be
# byte for byte the same:
#   compare_repaint.sh REPLAY_BINARY BINARY_DIR SCRIPT WIDTH HEIGHT BITS
# The display runs full screen in the given mode (so the depth does not follow the desktop).
# `expect` lines are left out: the script's checks belong to its own configuration, and here
# only the pixels of the two ways of painting are compared. So are the clicks that turn on the
# frame-rate overlay: it prints the process's heap use, which differs between two runs by what
# each keeps, and every frame is painted in full while it shows.
set -u

if [ $# -ne 6 ]; then
  echo "usage: $0 REPLAY_BINARY BINARY_DIR SCRIPT WIDTH HEIGHT BITS" >&2
  exit 2
fi
replay=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
bindir=$(cd "$2" && pwd)
script=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
width=$4 height=$5 bits=$6
name=$(basename "$script" .replay)

work=$(mktemp -d "${TMPDIR:-/tmp}/t3_repaint_${name}_XXXXXX")
trap 'rm -rf "$work"' EXIT
# Both runs save at the same moment, so that the slots' captions (which name it) agree.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(date +%s)}

run() {  # run MODE: the script in a folder of its own, full-repaint MODE
  local mode=$1 root="$work/$1"
  mkdir -p "$root"
  ln -s "$bindir/DATA" "$root/DATA"
  printf '[Graphic]\nFullScreen=1\nSystemMem=0\nVBlank=1\nShowFPS=0\nWidth=%s\nHeight=%s\nBits=%s\n[MIDI]\nPlayMIDI=1\n' \
    "$width" "$height" "$bits" >"$root/CONFIG.INI"
  {
    echo "full-repaint $mode"
    awk '
      /^[ \t]*expect[ \t]/ { next }
      /^[ \t]*(screenshot|state)[ \t]/ { next }
      /^[ \t]*click-control[ \t]+WIN_OPT_GFX[ \t]+CB_FPS/ { next }
      { print }
      /^[ \t]*frames[ \t]/ { n++; printf "screenshot shot_%04d.png\n", n }
    ' "$script"
  } >"$root/run.replay"
  (cd "$root" && "$replay" --root "$root" run.replay >"$root/out.txt" 2>&1)
  local status=$?
  if [ $status -ge 2 ]; then
    echo "$name ($mode): the game did not start" >&2
    cat "$root/out.txt" >&2
    exit 1
  fi
}

run off
run on
shots=$(cd "$work/on" && ls shot_*.png 2>/dev/null | wc -l)
if [ "$shots" -eq 0 ]; then
  echo "$name: no screenshots were taken" >&2
  cat "$work/on/out.txt" >&2
  exit 1
fi
failed=0
for shot in "$work"/on/shot_*.png; do
  base=$(basename "$shot")
  if ! cmp -s "$shot" "$work/off/$base"; then
    echo "$name at ${width}x${height}x${bits}: $base differs between painting what changed and full repaint" >&2
    failed=1
    mkdir -p "$bindir/repaint/$name"
    cp "$shot" "$bindir/repaint/$name/full_$base"
    [ -f "$work/off/$base" ] && cp "$work/off/$base" "$bindir/repaint/$name/damage_$base"
  fi
done
[ $failed -eq 0 ] && echo "$name at ${width}x${height}x${bits}: $shots screenshots identical"
exit $failed
