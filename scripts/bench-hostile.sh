#!/bin/sh
# What hostile input costs the built program under a virtual X display: a
# hollow .ogg at start-up, monster tags on the media player page, peers that
# reset or never read. A benchmark run by hand, not a test.
#   scripts/bench-hostile.sh [build-dir] [--only start-up|tags|peers] ...
# (python3 tools/bench/hostile_bench.py --help lists the options.)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
case "$build" in -*) build=$here/build ;; *) [ $# -gt 0 ] && shift ;; esac
build=$(cd "$build" && pwd)
python=/usr/bin/python3
[ -x "$python" ] || python=python3
exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" \
    "$python" "$here/tools/bench/hostile_bench.py" --program "$build/deskwand" "$@"
