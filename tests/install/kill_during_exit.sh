#!/usr/bin/env bash
# Exit killed at random moments, many times: CONFIG.INI is always either the file before
# Exit or the file Exit writes, never a mix, and no temporary file of the write is left
# once the game has written again (a kill in the instant between the naming of the new file
# and its rename leaves it, for the next write to remove).
# The kills are aimed at the write: the moments close in on the earliest kill that found
# the new file and the latest that found the old one.
#   kill_during_exit.sh REPLAY_BINARY BINARY_DIR [TRIES]
set -euo pipefail
replay=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
bindir=$(cd "$2" && pwd)
tries=${3:-40}
work=$(mktemp -d "${TMPDIR:-/tmp}/t3_killexit_XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "kill_during_exit: $*" >&2; exit 1; }
now_us() { echo $(( $(date +%s%N) / 1000 )); }

mkdir -p "$work/root"
ln -s "$bindir/DATA" "$work/root/DATA"
# Exit after changing settings of every section the game keeps (and the resolution).
cp "$(dirname "$0")/../e2e/exit_writes_config.replay" "$work/exit.replay"
printf 'frames 2\nclick-control WIN_MAINMENU Btn_EXIT\nframes 1\n' >"$work/plain.replay"
run() { (cd "$work" && exec "$replay" --root "$work/root" "$1") >/dev/null 2>>"$work/err.log"; }

# The file before Exit (every section, defaults) and the file Exit writes.
run plain.replay || fail "a plain Exit failed: $(cat "$work/err.log")"
cp "$work/root/CONFIG.INI" "$work/old.ini"
start=$(now_us)
run exit.replay || fail "Exit failed: $(cat "$work/err.log")"
duration=$(( $(now_us) - start ))
cp "$work/root/CONFIG.INI" "$work/new.ini"
cmp -s "$work/old.ini" "$work/new.ini" && fail "Exit changed nothing"

lo=0                       # the latest kill (microseconds after the start) that found the old file
hi=$(( duration + 20000 )) # the earliest that found the new one
old=0; new=0; mixed=0; left=0; stayed=0
for ((i = 0; i < tries; i++)); do
  cp "$work/old.ini" "$work/root/CONFIG.INI"
  # Around the two moments (the run's own jitter may put them in either order).
  low=$(( lo < hi ? lo : hi )); high=$(( lo < hi ? hi : lo ))
  delay=$(( low - 5000 + (RANDOM * 32768 + RANDOM) % (high - low + 10000) ))
  (( delay < 0 )) && delay=0
  (cd "$work" && exec "$replay" --root "$work/root" exit.replay) >/dev/null 2>&1 &
  pid=$!
  sleep "$(printf '%d.%06d' $(( delay / 1000000 )) $(( delay % 1000000 )))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if cmp -s "$work/root/CONFIG.INI" "$work/old.ini"; then
    old=$((old + 1)); (( delay > lo )) && lo=$delay
  elif cmp -s "$work/root/CONFIG.INI" "$work/new.ini"; then
    new=$((new + 1)); (( delay < hi )) && hi=$delay
  else
    mixed=$((mixed + 1)); cp "$work/root/CONFIG.INI" "$work/mixed-$i.ini"
  fi
  if compgen -G "$work/root/CONFIG.INI.tmp-*" >/dev/null; then
    left=$((left + 1))
    run plain.replay || fail "Exit after a kill failed: $(cat "$work/err.log")"
    if compgen -G "$work/root/CONFIG.INI.tmp-*" >/dev/null; then
      stayed=$((stayed + 1))
      rm -f "$work"/root/CONFIG.INI.tmp-*
    fi
  fi
done
echo "kill_during_exit: $tries kills, closing in on ${lo} and ${hi} us of a ${duration} us run: old file $old, new file $new, mixed $mixed, temporary file left by the kill $left and after the next write $stayed"
(( mixed == 0 )) || fail "a kill left a mix of old and new settings: $(cat "$work"/mixed-*.ini | head -40)"
(( stayed == 0 )) || fail "a temporary file stayed after the next write"
exit 0
