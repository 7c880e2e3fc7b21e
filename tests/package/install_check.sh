#!/usr/bin/env bash
# The .deb made from a release build, checked the way a player's machine meets it: CPack makes it,
# lintian accepts it (any error or warning not explained in its overrides fails), its fields and
# dependencies are read, dpkg installs it into a scratch root with a package database of its
# own (the machine's own packages are never touched), the menu entry and metainfo are validated,
# the game runs from the installed paths (--help, its window from the menu entry's command, a
# level driven headless to its end), and dpkg removes it, leaving no file behind.
#   install_check.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install_check: $*" >&2; exit 1; }

# ---- the package
(cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/cpack/kovel_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libfreetype libharfbuzz libfribidi libfontconfig1 libopenal libsndfile libbullet libgles2 libc6 libstdc++6 fonts-dejavu-core fonts-noto-core fonts-noto-ui-core; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
# The large CJK font is only for Japanese, which falls back to English without it.
[[ "$depends" != *fonts-noto-cjk* ]] || fail "fonts-noto-cjk is required, not recommended: $depends"
[[ "$(dpkg-deb -f "$deb" Recommends)" == *fonts-noto-cjk* ]] || fail "fonts-noto-cjk is not recommended"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ "$maintainer" =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\.[a-z]+\>$ && "$maintainer" != *localhost* ]] ||
  fail "no real maintainer: \"$maintainer\""
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian rejects the package"; }

# ---- installed by dpkg into a scratch root
root=$work/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates"
touch "$admin/status" "$admin/available"
dpkg_scratch() {
  dpkg --instdir="$root" --admindir="$admin" --log=/dev/null --force-not-root --force-bad-path \
    --force-depends "$@"
}
dpkg_scratch -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i failed"; }

app=org.kovel.DrivingSchool
kovel=$root/usr/games/kovel
[ -x "$kovel" ] || fail "the binary is not in /usr/games"
readelf -S "$kovel" | grep -qE '\.symtab|\.debug_' && fail "the installed binary is not stripped"
# The binary holds no path of the machine that built it.
for dir in "$source" "$build"; do
  strings "$kovel" | grep -qF "$dir" && fail "the binary holds the build machine's path $dir"
done
doc=$root/usr/share/doc/kovel
head -1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not machine-readable"
grep -q '^License: GPL-3.0+' "$doc/copyright" && grep -q '^License: CC-BY-SA-4.0' "$doc/copyright" ||
  fail "the copyright file does not name the code's and the assets' licences"
zcat "$doc/changelog.gz" | head -1 | grep -q "^kovel ($(dpkg-deb -f "$deb" Version))" || fail "changelog.gz is not this version's"
# The manual page is the --help text: every option --help lists is in it.
man=$root/usr/share/man/man6/kovel.6.gz
zcat "$man" | grep -q '^\.TH KOVEL "6"' || fail "no kovel.6 manual page"
for opt in $("$kovel" --help | grep -oE '^ +(-h, )?--[a-z-]+' | grep -oE -- '--[a-z-]+'); do
  zcat "$man" | sed 's/\\-/-/g' | grep -qF -- "$opt" || fail "the manual page lacks $opt"
done
desktop=$root/usr/share/applications/$app.desktop
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
grep -qx 'Exec=/usr/games/kovel' "$desktop" || fail "the menu entry does not start /usr/games/kovel: $(grep ^Exec= "$desktop")"
metainfo=$root/usr/share/metainfo/$app.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$work/as.log" 2>&1 && ! grep -qE '^[EW]:' "$work/as.log" ||
  { cat "$work/as.log"; fail "metainfo does not validate without warnings"; }
# Both are translated through the game's catalogues, into every language it speaks.
for lang in $(cat "$source/po/LINGUAS"); do
  grep -q "^Name\[$lang\]=" "$desktop" && grep -q "^Comment\[$lang\]=" "$desktop" || fail "the menu entry lacks $lang"
  grep -q "<summary xml:lang=\"$lang\">" "$metainfo" && grep -q "<p xml:lang=\"$lang\">" "$metainfo" ||
    fail "the metainfo lacks $lang"
done
grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "the metainfo has no content rating"
grep -q '<url type="homepage">' "$metainfo" || fail "the metainfo has no homepage"
# Its screenshots are the game's own, shipped in the package.
shots=$(grep -oE '[^/>]+</image>' "$metainfo" | sed 's|</image>||')
[ -n "$shots" ] || fail "the metainfo shows no screenshot"
for shot in $shots; do
  [ "$(identify -format '%wx%h' "$root/usr/share/kovel/screenshots/$shot")" = 1280x720 ] || fail "screenshot $shot is not shipped"
done
for size in 16 22 24 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/$app.png
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "icon $icon is not ${size}x${size}"
done

# ---- run from the installed paths, with the build tree's assets out of reach
unset KOVEL_ASSETS
[ "$("$kovel" --version)" = "kovel $(dpkg-deb -f "$deb" Version)" ] || fail "--version does not say the package's version"
"$kovel" --help | grep -q -- "--headless" || fail "kovel --help does not list its options"
# The scenes come from the installed folder: an unknown scene's error names the folder searched.
if "$kovel" --headless --scene no-such-scene >"$work/scene.log" 2>&1; then fail "an unknown scene was accepted"; fi
grep -qF "in $root/usr/share/kovel/assets/scenes;" "$work/scene.log" || { cat "$work/scene.log"; fail "scenes not read from the installed folder"; }
# The catalogues come from the installed folder: the main menu in French.
printf 'set Language string fr\nrun 0.1\n' >"$work/fr.txt"
"$kovel" --headless --scene kovel-mainmenu-1 --settings :memory: --script "$work/fr.txt" --trace "$work/fr.log" 2>/dev/null ||
  fail "the main menu did not run headless"
grep -q " text Canvas/Main/Card/Name Nom du joueur$" "$work/fr.log" || fail "the installed catalogues were not read"
# The menu entry's command, as a desktop starts it (its /usr/games is the scratch root's), opens
# the window and draws the first screen from the installed pictures.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
exec_line=$root$exec_line
(cd "$work" && SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" \
  SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null timeout 60 $exec_line --settings :memory: --size 320x180 \
  --screenshot "$work/shot.png" --after 0.5 >"$work/window.log" 2>&1) || { cat "$work/window.log"; fail "the menu entry's command did not run"; }
[ -s "$work/shot.png" ] || fail "the window drew no screenshot"
# The first lesson driven by the autopilot on the real physics, to its completion.
printf 'run 6\npress Panels/EngineLayer/Instruction1/Ok\nautopilot on\nrun 50\n' >"$work/level.txt"
"$kovel" --headless --physics bullet --level 0 --scene kovel-gameplay-1 --settings :memory: \
  --script "$work/level.txt" --trace "$work/trace.txt" || fail "the headless level did not run"
grep -q " setting levels0 1$" "$work/trace.txt" || { tail -20 "$work/trace.txt"; fail "the first lesson was not finished"; }

# ---- removed: nothing of it is left
dpkg_scratch -r kovel >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -r failed"; }
left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/lib' -not -path './var/lib/dpkg*')
[ -z "$left" ] || fail "left behind after removal: $left"
echo "install_check: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB) installs, runs and removes cleanly"
