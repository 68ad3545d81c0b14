#!/bin/sh
# Starts the program under Xvfb on empty settings and data folders with
# start-up logging and a debug log file, and checks its run:
#   start_run_test.sh RUNNER close
#     the window is closed after start: exit code 0, every progress line of
#     the construction in order, no failed connection, no unqueueable
#     argument and no thread destroyed while running;
#   start_run_test.sh RUNNER fail NAME
#     the step that creates NAME fails: exit code 1, the failure logged, and
#     the same clean teardown.
set -u
runner=$1
mode=$2
what=${3:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/config/corvid-llc" "$tmp/data" "$tmp/cache"
# The update check stays off ("never"); the search for the machine's image
# programs counts as done, so no first-start dialog waits for an answer.
printf '[Prefs]\nStartupLogging=1\nDebugLog=1\nDebugLogUseFile=2\nUpdatesCheckFrequency=6\nProgramsSearchDate=1\nExtProgCheckStart=0\n' \
  > "$tmp/config/corvid-llc/Kelmora.conf"
if [ "$mode" = fail ]; then
  set -- --fail-creation "$what"
else
  set -- --close-after 4000
fi
XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache" QT_QPA_PLATFORM=xcb \
  timeout 240 "$(dirname "$0")/../../support/xvfb_run.sh" "$runner" "$@" > "$tmp/stdout" 2> "$tmp/stderr"
code=$?
log="$tmp/data/corvid-llc/Kelmora/KMO_DebugLog.txt"
status=0
fail() {
  echo "FAIL: $*"
  status=1
}
[ -f "$log" ] || fail "no debug log written"
sed 's/^[^]]*\] //' "$log" > "$tmp/lines" 2> /dev/null
for bad in "QObject::connect" "Cannot queue arguments" "QThread: Destroyed while thread is still running"; do
  grep -q -F "$bad" "$tmp/stderr" "$tmp/lines" && fail "\"$bad\" reported"
done

if [ "$mode" = fail ]; then
  [ "$code" -eq 1 ] || fail "exit code $code, not 1"
  grep -q -x -F "Start-up failed: could not create the $what" "$tmp/lines" || fail "the failed creation is not logged"
  grep -q -F "STARTUP: Main window created" "$tmp/lines" && fail "construction went on after the failure"
else
  [ "$code" -eq 0 ] || fail "exit code $code, not 0"
  previous=0
  while IFS= read -r wanted; do
    line=$(grep -n -x -F "$wanted" "$tmp/lines" | cut -d: -f1 | awk -v p="$previous" '$1 > p { print; exit }')
    if [ -z "$line" ]; then
      fail "\"$wanted\" missing or out of order"
      break
    fi
    previous=$line
  done << 'LINES'
STARTUP: Main window and splash created
STARTUP: Preferences loaded
STARTUP: folders inited
STARTUP: Prefs controller created
STARTUP: style inited
STARTUP: splash displayed
STARTUP: exif settings loaded
STARTUP: raw decoder engine started
STARTUP: raw processing engine created
STARTUP: shortcuts restored and reindexed
STARTUP: Desktop queried
STARTUP: Single metadata fetcher thread started
STARTUP: Metadata decoders started
STARTUP: Action created
STARTUP: Menus created
STARTUP: Mainwindow created
STARTUP: Dock widgets created
STARTUP: Menu labels patched
STARTUP: GUI signals connected
STARTUP: Statusbar inited
STARTUP: WB controls inited
STARTUP: Statusbar signals connected
STARTUP: Internal timers started
STARTUP: Thumbnails display inited from settings
STARTUP: Folders window parameters setup completed
STARTUP: JPEG cache started
STARTUP: Filename cache started and connected to state machine
STARTUP: secondary timers started
STARTUP: Interface settings applied
STARTUP: Main window created
LINES
fi
if [ "$status" -ne 0 ]; then
  echo "--- stderr"; cat "$tmp/stderr"
  echo "--- log"; cat "$log" 2> /dev/null | tail -60
fi
exit "$status"
