#!/bin/sh
# The whole path from a handheld's key to its answer, measured on the built
# program under a virtual X display. A benchmark run by hand, not a test.
#   scripts/bench-link.sh [build-dir] [--idle-seconds 10] [--cycles 500] ...
# (python3 tools/bench/path_bench.py --help lists the options.)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
case "$build" in -*) build=$here/build ;; *) [ $# -gt 0 ] && shift ;; esac
python=/usr/bin/python3
[ -x "$python" ] || python=python3
exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" \
    "$python" "$here/tools/bench/path_bench.py" --program "$build/deskwand" "$@"
