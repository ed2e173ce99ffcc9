#!/usr/bin/env bash
# `cmake --install` into a scratch prefix: the three programs, the demo, the
# desktop entries, icons, metainfo and manual pages land where a desktop looks
# for them; the installed game plays the installed demo headless, and a bare
# `yunmira` finds that demo from its own place.
set -euo pipefail
build=$(realpath "$1")
src=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install test: $*"; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "install failed: $(cat "$work/install.log")"
app=org.yunmira.Yunmira
for f in bin/yunmira bin/yunmira-setup bin/yunmira-tool \
         share/yunmira/demo/system.tvx share/yunmira/demo/story/story.sty \
         share/applications/$app.desktop share/applications/$app.Setup.desktop \
         share/metainfo/$app.metainfo.xml share/icons/hicolor/scalable/apps/$app.svg \
         share/icons/hicolor/48x48/apps/$app.png share/icons/hicolor/256x256/apps/$app.png \
         share/man/man6/yunmira.6 share/man/man6/yunmira-setup.6 share/man/man6/yunmira-tool.6 \
         share/doc/yunmira/copyright share/doc/yunmira/changelog.gz; do
  [ -e "$prefix/$f" ] || fail "$f not installed"
done
size=$(file -b "$prefix/share/icons/hicolor/48x48/apps/$app.png")
grep -q "48 x 48" <<<"$size" || fail "the 48 x 48 icon is $size"

# The installed programs answer --version; the bare game's default is the
# installed demo (run from a folder that holds no game, with no last game).
export XDG_DATA_HOME=$work/data
mkdir -p "$work/elsewhere"
for p in yunmira yunmira-setup yunmira-tool; do
  "$prefix/bin/$p" --version | grep -q "^$p [0-9]" || fail "$p --version"
done
paths=$(cd "$work/elsewhere" && "$prefix/bin/yunmira" --paths)
grep -q "^game folder: $prefix/share/yunmira/demo" <<<"$paths" || fail "default folder: $paths"
(cd "$work/elsewhere" && "$prefix/bin/yunmira" --check-data) || fail "the installed demo fails its data check"

# The installed demo is the package's: nobody writes into it, root included;
# its saves and marks go to the per-game folder.
grep -q "^game folder: $prefix/share/yunmira/demo (installed with the program)$" <<<"$paths" ||
  fail "the installed demo is written into: $paths"
own=$(sed -n 's/^per-game folder: //p' <<<"$paths")
grep -q "^the game writes to: $own$" <<<"$paths" || fail "writes elsewhere: $paths"
installed_before=$(cd "$prefix/share/yunmira/demo" && find . -exec stat -c '%n %s %Y' {} + | sort)

# The installed game plays the installed demo headless to its first story
# (its opening picture clicked away), and saves there.
printf 'until VideoClickWait 5\nclick 320 240\nuntil FrameProc 10\nframes 3\nclick 300 180\nframes 3\ntype 小白\nframes 3\nclick 450 185\nuntil StoryScreen 30\nframes 3\nclick 320 240\nframes 3\nhold F2\nframes 2\nrelease F2\nframes 3\nstate -\n' >"$work/play.txt"
out=$("$prefix/bin/yunmira" --headless --seed 1 --script "$work/play.txt" "$prefix/share/yunmira/demo" 2>"$work/err") ||
  fail "headless run failed: $(cat "$work/err")"
grep -q '"screen": *"StoryScreen"' <<<"$out" || fail "no story screen: $out"
installed_after=$(cd "$prefix/share/yunmira/demo" && find . -exec stat -c '%n %s %Y' {} + | sort)
[ "$installed_before" = "$installed_after" ] || fail "the installed demo changed: $(diff <(echo "$installed_before") <(echo "$installed_after"))"
[ -s "$own/quick.sav" ] || fail "the quick save is not in the per-game folder $own"

# The desktop files pass Debian's validators where they are installed.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$app.desktop" "$prefix/share/applications/$app.Setup.desktop" ||
    fail "desktop entries do not validate"
else
  echo "install test: desktop-file-validate not installed, desktop entries not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" >"$work/as.log" 2>&1 ||
    fail "metainfo does not validate: $(cat "$work/as.log")"
else
  echo "install test: appstreamcli not installed, metainfo not validated"
fi
# The copyright names the program, the demo and every library the programs
# link; the changelog is Debian's, compressed, for this version.
for who in "the programs" "The demo game" libSDL2 libavcodec libfreetype libfontconfig libpng16 libz; do
  grep -q "$who" "$prefix/share/doc/yunmira/copyright" || fail "the copyright does not name $who"
done
version=$("$prefix/bin/yunmira" --version | cut -d' ' -f2)
zcat "$prefix/share/doc/yunmira/changelog.gz" | head -1 | grep -q "^yunmira ($version) " ||
  fail "the changelog does not open with version $version"

if command -v man >/dev/null; then
  for m in yunmira yunmira-setup yunmira-tool; do
    MANWIDTH=80 man -l "$prefix/share/man/man6/$m.6" 2>&1 >/dev/null | grep . && fail "$m.6 has troff warnings"
  done
  # The game's manual lists its keys, each with what it does, and names the
  # page-turning and hints options, the dialogue's keys and where screenshots go.
  keys=$(MANWIDTH=200 man -l "$prefix/share/man/man6/yunmira.6" 2>/dev/null | sed -n '/^KEYS/,/^OPTIONS/p')
  for k in Esc F5 F6 "Left Shift" "F " "Space, Enter" "Wheel up, Page Up" F1 F2 F3 F12 "A " "Ctrl (held), S" Alt+Enter K+Y \
    "M, M+N" P+U D+G; do
    grep -q "^ *$k" <<<"$keys" || fail "the manual's KEYS section lacks $k"
  done
  page=$(MANWIDTH=200 man -l "$prefix/share/man/man6/yunmira.6" 2>/dev/null)
  for w in turn-page-anywhere hints "Space or" "screenshots/YYYYMMDD-HHMMSS.png"; do
    grep -q -- "$w" <<<"$page" || fail "the manual does not name $w"
  done
fi
echo "install test: passed"
