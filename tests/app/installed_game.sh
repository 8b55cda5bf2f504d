#!/usr/bin/env bash
# The installed game: `cmake --install` into a scratch root, the desktop entry
# and AppStream file checked by their validators, then the installed program
# run on a private X server with HOME and the XDG folders in scratch folders.
# It goes from the logo to the main menu and leaves through Exit; its settings
# must land in $XDG_CONFIG_HOME/kelvaro and nothing may be written into the
# installed data or the folder it was started from.
set -u
build_dir=$1
app_id=org.kelvaro.kelvaro
work=$(mktemp -d)
pid=
xvfb=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

root=$work/root
DESTDIR=$root cmake --install "$build_dir" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
share=$root/usr/share
program=$root/usr/games/kelvaro
[ -x "$program" ] || fail "no games/kelvaro"
[ -x "$root/usr/libexec/kelvaro/kelvaro-video" ] || fail "no libexec/kelvaro/kelvaro-video"
for dir in Data Skins Screen Sound Fonts; do
  [ -d "$share/kelvaro/$dir" ] || fail "no share/kelvaro/$dir"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -s "$icon" ] || fail "no ${size}x${size} icon"
done
desktop-file-validate "$share/applications/$app_id.desktop" || fail "desktop entry"
appstreamcli validate --no-net --explain "$share/metainfo/$app_id.metainfo.xml" ||
  fail "AppStream metainfo"
# The entry starts the program by its name, as the menu will.
grep -qx "Exec=kelvaro" "$share/applications/$app_id.desktop" || fail "Exec line"

# The command line.
version=$("$program" --version) || fail "--version"
grep -q "<release version=\"${version#Kelvaro }\"" "$share/metainfo/$app_id.metainfo.xml" ||
  fail "--version ($version) and the metainfo's release differ"
"$program" --help | grep -q -- "--join HOST\[:PORT\]" || fail "--help"
"$program" --no-such-option 2>"$work/usage" && fail "an unknown option was accepted"
[ $? -eq 2 ] || fail "an unknown option did not exit with 2"
grep -q usage "$work/usage" || fail "an unknown option printed no usage"

# A scratch home: XDG_CONFIG_HOME set, XDG_DATA_HOME left to its default.
home=$work/home
mkdir -p "$home" "$work/cwd"
snapshot() { (cd "$root" && find . -printf '%p %s %T@ %m\n' | sort); }
snapshot >"$work/before"

# A private X server on a free display, whose number it writes when ready.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 300); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "the X server did not start"; }
export DISPLAY=:$(head -1 "$work/display")
(
  cd "$work/cwd" && exec env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$home" \
    XDG_CONFIG_HOME="$home/cfg" ASAN_OPTIONS="$ASAN_OPTIONS" "$program" --fullscreen
) >"$work/game.log" 2>&1 &
pid=$!

# Wait (bounded) for the main window: full screen, the splash gone.
shown=
for _ in $(seq 300); do
  kill -0 "$pid" 2>/dev/null || { cat "$work/game.log"; fail "the game ended during start-up"; }
  if [ "$(xdotool search --onlyvisible --name '^Kelvaro$' 2>/dev/null | wc -l)" = 1 ] &&
    xdotool search --onlyvisible --name '^Kelvaro$' getwindowgeometry 2>/dev/null |
    grep -q "Geometry: 800x600"; then
    shown=1
    break
  fi
  sleep 0.1
done
[ -n "$shown" ] || fail "the main window did not appear"

# The logo takes a click to the main menu; then Exit (its button's middle).
# The clicks are repeated until the program ends: a click that lands before
# the window takes input is simply lost.
for _ in $(seq 60); do
  xdotool mousemove 400 300 click 1
  sleep 0.3
  xdotool mousemove 400 385 click 1
  for _ in $(seq 10); do
    kill -0 "$pid" 2>/dev/null || break 2
    sleep 0.1
  done
done
if kill -0 "$pid" 2>/dev/null; then fail "Exit did not end the game"; fi
wait "$pid"
status=$?
pid=
[ $status -eq 0 ] || { cat "$work/game.log"; fail "the game ended with status $status"; }

ini=$home/cfg/kelvaro/kelvaro.ini
[ -f "$ini" ] || { find "$home" "$work/cwd"; fail "no kelvaro.ini in \$XDG_CONFIG_HOME/kelvaro"; }
[ "$(head -1 "$ini" | tr -d '\r')" = space ] || fail "kelvaro.ini does not name the skin"
[ "$(stat -c %a "$home/cfg/kelvaro")" = 700 ] || fail "the settings folder is not 0700"
snapshot >"$work/after"
diff "$work/before" "$work/after" || fail "the installed tree changed"
[ -z "$(ls -A "$work/cwd")" ] || fail "files were written into the working folder"
echo "installed game: settings in $ini, installed tree unchanged"
