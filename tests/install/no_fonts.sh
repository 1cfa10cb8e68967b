#!/usr/bin/env bash
# On a machine without any font (the system's font folders hidden in a mount namespace of
# its own) and without the game's own face, the game still runs and says that its texts
# are not shown. Skipped (77) where a mount namespace cannot be made.
#   no_fonts.sh REPLAY_BINARY BINARY_DIR
set -euo pipefail
replay=$1
bindir=$(cd "$2" && pwd)
unshare -m --propagation private true 2>/dev/null || { echo "no mount namespace here"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/t3_nofonts_XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "no_fonts: $*" >&2; exit 1; }
mkdir -p "$work/root/DATA"
for f in "$bindir"/DATA/*; do
  [ "$(basename "$f")" = AMHERST.TTF ] || ln -s "$f" "$work/root/DATA/"
done
printf 'frames 3\nexpect state 0\nclick-control WIN_MAINMENU Btn_EXIT\nframes 1\nexpect quit true\n' >"$work/exit.replay"
status=0
unshare -m --propagation private sh -c '
  for d in /usr/share/fonts /usr/local/share/fonts /etc/fonts; do [ -d "$d" ] && mount -t tmpfs none "$d"; done
  exec "$0" --root "$1" "$2"' "$replay" "$work/root" "$work/exit.replay" >"$work/out.log" 2>"$work/err.log" || status=$?
[ "$status" = 0 ] || fail "the game did not run to its Exit (status $status): $(cat "$work/out.log" "$work/err.log")"
grep -q "AMHERST.TTF, and no other font is found; texts are not shown" "$work/err.log" ||
  fail "the message does not say what is true: $(cat "$work/err.log")"
! grep -q "substitute" "$work/err.log" || fail "a substitute face is claimed: $(cat "$work/err.log")"
exit 0
