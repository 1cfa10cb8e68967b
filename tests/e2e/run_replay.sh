#!/usr/bin/env bash
# Runs one replay script against the game's data in a fresh program folder:
#   run_replay.sh REPLAY_BINARY BINARY_DIR SCRIPT
# The folder holds a link to BINARY_DIR/DATA and, when SCRIPT's folder has NAME.ini beside
# NAME.replay, that file as CONFIG.INI. The script runs with the folder as its working
# directory, so the screenshots and states it writes land there; they are copied to
# BINARY_DIR/e2e/NAME/ afterwards. When NAME.expect.ini exists, every KEY=VALUE of its sections
# must stand in the CONFIG.INI the run leaves behind.
set -u

if [ $# -ne 3 ]; then
  echo "usage: $0 REPLAY_BINARY BINARY_DIR SCRIPT" >&2
  exit 2
fi
replay=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
bindir=$(cd "$2" && pwd)
script=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
name=$(basename "$script" .replay)
dir=$(dirname "$script")

if [ ! -d "$bindir/DATA" ]; then
  echo "$bindir/DATA does not exist: build the game's data first" >&2
  exit 2
fi

root=$(mktemp -d "${TMPDIR:-/tmp}/t3_e2e_${name}_XXXXXX")
trap 'rm -rf "$root"' EXIT
ln -s "$(cd "$bindir/DATA" && pwd)" "$root/DATA"
if [ -f "$dir/$name.ini" ]; then
  cp "$dir/$name.ini" "$root/CONFIG.INI"
fi

(cd "$root" && "$replay" --root "$root" "$script")
status=$?

# Keep what the script wrote for people to look at.
out="$bindir/e2e/$name"
rm -rf "$out"
mkdir -p "$out"
find "$root" -maxdepth 1 -type f -exec cp {} "$out/" \;

if [ $status -ne 0 ]; then
  exit $status
fi

expected="$dir/$name.expect.ini"
if [ -f "$expected" ]; then
  if [ ! -f "$root/CONFIG.INI" ]; then
    echo "$name: no CONFIG.INI was written" >&2
    exit 1
  fi
  # Section-qualified KEY=VALUE lines, CR and surrounding blanks removed.
  flatten() {
    tr -d '\r' <"$1" | awk '
      /^[ \t]*[;#]/ || /^[ \t]*$/ { next }
      /^[ \t]*\[/ { gsub(/[ \t\[\]]/, ""); section = $0; next }
      { line = $0; sub(/^[ \t]+/, "", line); sub(/[ \t]+$/, "", line); print section "/" line }'
  }
  missing=$(comm -23 <(flatten "$expected" | sort) <(flatten "$root/CONFIG.INI" | sort))
  if [ -n "$missing" ]; then
    echo "$name: CONFIG.INI lacks:" >&2
    echo "$missing" >&2
    echo "--- CONFIG.INI:" >&2
    cat "$root/CONFIG.INI" >&2
    exit 1
  fi
fi
exit 0
