#!/usr/bin/env bash
# The command line's conventions, on the built binary: --version says the version; a level out of
# 0 to 20 is refused with status 2 and one line; a normal start of the window prints nothing, its
# start-up lines ("Splash", "Dependicies Found") going to the log file in the per-user data folder
# and to the trace; Japanese without its font says so and falls back to English.
#   cli_check.sh KOVEL VERSION
set -euo pipefail
kovel=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "cli_check: $*" >&2; exit 1; }

out=$("$kovel" --version) || fail "--version exited with status $?"
[ "$out" = "kovel $version" ] || fail "--version printed \"$out\", not \"kovel $version\""

for bad in 99 -1 100 2.5 x; do
  status=0
  "$kovel" --headless --level "$bad" --script /dev/null >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "--level $bad: status $status, not 2"
  [ ! -s "$work/out" ] || fail "--level $bad printed on standard output: $(cat "$work/out")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "--level $bad: not one line on standard error: $(cat "$work/err")"
done
for good in 0 20 21 23; do
  "$kovel" --headless --level "$good" --script /dev/null >"$work/out" 2>&1 || fail "--level $good was refused: $(cat "$work/out")"
done

# A normal start, as a player's: a data folder of its own, the window offscreen.
export XDG_DATA_HOME=$work/data
SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
  timeout 60 "$kovel" --size 320x180 --screenshot "$work/start.png" --after 2 --trace "$work/trace.txt" >"$work/out" 2>"$work/err" ||
  fail "the game did not start: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "a normal start printed on standard output: $(cat "$work/out")"
[ ! -s "$work/err" ] || fail "a normal start printed on standard error: $(cat "$work/err")"
log=$(find "$work/data" -name kovel.log)
[ -n "$log" ] || fail "no log file in the data folder"
for line in "Splash" "Dependicies Found"; do
  grep -qx "$line" "$log" || fail "\"$line\" is not in the log file"
  grep -q " log $line$" "$work/trace.txt" || fail "\"$line\" is not in the trace"
done

# Japanese without its font (the CJK font is only recommended): fontconfig is shown the other
# fonts alone, and the start says in one line why the game is in English.
mkdir -p "$work/fc"
cat >"$work/fc/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>/usr/share/fonts/truetype</dir><cachedir>$work/fc/cache</cachedir></fontconfig>
CONF
echo "set Language string ja" >"$work/ja.txt"
"$kovel" --headless --settings "$work/ja.db" --script "$work/ja.txt" >/dev/null 2>&1 || fail "could not store Japanese"
FONTCONFIG_FILE=$work/fc/fonts.conf SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER=dummy \
  ALSOFT_DRIVERS=null timeout 60 "$kovel" --settings "$work/ja.db" --size 320x180 --screenshot "$work/ja.png" --after 2 \
  >"$work/out" 2>"$work/err" || fail "the game did not start without the CJK font: $(cat "$work/err")"
[ "$(cat "$work/err")" = "error: Japanese needs the font package fonts-noto-cjk, which is not installed: the texts are in English" ] ||
  fail "no clear line for Japanese without its font: $(cat "$work/err")"
echo "cli_check: --version, --level's range and a quiet start hold"
