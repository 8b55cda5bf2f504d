#!/usr/bin/env bash
# The real program in a real window on a private X server: it must start from
# a fresh game folder, run its start-up and logo without dying, and end cleanly
# when asked to quit.
set -u
game_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy, so the run leaves no settings or saved games in the build's folder.
cp -r "$game_dir"/. "$work"/
rm -f "$work/kelvaro.ini"
cd "$work" || exit 1
# In a sanitizer build: the display drivers the program loads and unloads keep
# blocks that cannot be traced to a library; our own code's leaks are found by
# the other tests, which open no display.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
  ./kelvaro-game & pid=$!
  sleep 3
  if ! kill -0 $pid 2>/dev/null; then
    wait $pid; echo "the game ended during start-up with status $?"; exit 1
  fi
  kill -TERM $pid
  for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "the game did not quit"; kill -KILL $pid; exit 1; fi
  wait $pid; status=$?
  [ $status -eq 0 ] || { echo "the game quit with status $status"; exit 1; }
'
