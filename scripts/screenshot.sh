#!/usr/bin/env bash
# Saves a PNG of Deskwand's main window, run under a virtual X display.
# Builds nothing: build first (scripts/build.sh). Usage:
#   scripts/screenshot.sh [output.png] [program]
# The defaults are build/screenshot.png and build/deskwand.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build/screenshot.png}")"
program="$(realpath -m "${2:-build/deskwand}")"
[ -x "$program" ] || { echo "no program at $program: build first" >&2; exit 1; }

export SHOT_OUT="$out" SHOT_PROGRAM="$program"
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c '
    set -euo pipefail
    "$SHOT_PROGRAM" &
    pid=$!
    trap "kill $pid 2>/dev/null || true" EXIT
    id=""
    for _ in $(seq 1 100); do
        # The main window: named "Deskwand" with a window class; the group
        # leader that Qt makes of the same name has none.
        id=$(xwininfo -root -tree 2>/dev/null |
            sed -n "s/^ *\(0x[0-9a-f]*\) \"Deskwand\": (\".*/\1/p" | head -n 1) || true
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || { echo "the main window did not appear" >&2; exit 1; }
    sleep 1  # let it paint
    import -window "$id" "$SHOT_OUT"
'
echo "$out"
