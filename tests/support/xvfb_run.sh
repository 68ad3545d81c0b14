#!/bin/sh
# Runs a command under a fresh Xvfb (1920x1080, 24 bits) and exits with the
# command's own exit code. xvfb-run's exit code also reports its own set-up
# and clean-up troubles (its temporary folder, the server number picked by
# parallel runs), which say nothing about the command; they are printed to
# stderr and the command's code is kept. The server's temporary folder lies
# in a folder of this run's own.
#   xvfb_run.sh COMMAND [ARGS...]
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
TMPDIR="$dir" xvfb-run -a -s "-screen 0 1920x1080x24" sh -c '"$@"; echo $? > "$0"' "$dir/code" "$@"
xcode=$?
if [ -s "$dir/code" ]; then
  code=$(cat "$dir/code")
  [ "$xcode" -eq "$code" ] || echo "xvfb_run.sh: xvfb-run ended with $xcode, the command with $code" >&2
  exit "$code"
fi
echo "xvfb_run.sh: the command did not run (xvfb-run ended with $xcode)" >&2
[ "$xcode" -ne 0 ] || xcode=1
exit "$xcode"
