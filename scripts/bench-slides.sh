#!/bin/sh
# Slides as made, measured on the built program under a virtual X display:
# export times, key to new pixels against key to frame, memory over a long
# deck. A benchmark run by hand, not a test.
#   scripts/bench-slides.sh [build-dir] [--keys 200] [--no-export] ...
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
case "$build" in -*) build=$here/build ;; *) [ $# -gt 0 ] && shift ;; esac
exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" \
    python3 "$here/tools/bench/slide_bench.py" --program "$build/deskwand" "$@"
