#!/bin/sh
# The window's answer to the window manager's ping while the built program
# reads a music library of 10 000 tracks, beside a bare Qt program's, under a
# virtual X display. A benchmark run by hand, not a test.
#   scripts/bench-library.sh [build-dir] [--before other-deskwand] ...
# (python3 tools/bench/library_ping_bench.py --help lists the options.)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
case "$build" in -*) build=$here/build ;; *) [ $# -gt 0 ] && shift ;; esac
python=/usr/bin/python3
[ -x "$python" ] || python=python3
exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" \
    "$python" "$here/tools/bench/library_ping_bench.py" --program "$build/deskwand" "$@"
