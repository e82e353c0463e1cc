#!/usr/bin/env python3
"""The window's answer to the window manager's ping while Deskwand reads a
large music library, measured from outside on the built program under a
virtual X display (run it through scripts/bench-library.sh, which starts the
display). A benchmark, not a test: it prints its figures and judges nothing.

The home holds a music folder of 10 000 tagged tracks and a playlist of
20 000 entries, and the Media Player page is active, so the library is read
as the program starts. The start measured is the second in that home
(--first-start: the first, which also builds GStreamer's plugin registry). _NET_WM_PING goes to the main window every 5 ms,
whether the last one was answered or not, so a stall counts once for every
ping it held up; each ping is timed from its sending:
  - during start-up: from the moment the window appears, for some seconds;
  - after the playlist's file changed: the file rewritten, for some seconds.
The bare Qt program with the main window's 50 ms timer (tools/idlefloor)
runs on the same display and is pinged in the same seconds from a thread of
its own: the yardstick beside each figure. With --before, a second build
(an older one, say) goes through the same phases in the same run.
"""

import argparse
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from program_under_test import ProgramUnderTest, find_window  # noqa: E402
from xcb_ping import XcbPing  # noqa: E402

TRACKS = 10000
ENTRIES = 20000
PING_GAP_S = 0.005


def _chunk(kind, data):
    return kind + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def wav_with_tags(title, artist, length_ms=20):
    """A mono 8 kHz WAV of silence with a RIFF INFO list: title and artist."""
    rate = 8000
    samples = rate * length_ms // 1000
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16)
    info = b"INFO" + _chunk(b"INAM", title.encode() + b"\0") + _chunk(b"IART",
                                                                      artist.encode() + b"\0")
    body = b"WAVE" + _chunk(b"fmt ", fmt) + _chunk(b"data", b"\0\0" * samples) + _chunk(
        b"LIST", info)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def playlist(reversed_order):
    lines = ["#EXTM3U"]
    for i in range(ENTRIES):
        n = ENTRIES - 1 - i if reversed_order else i
        lines.append(f"t{n % TRACKS}.wav")
    return "\n".join(lines) + "\n"


def write_library(music):
    os.makedirs(music, exist_ok=True)
    for i in range(TRACKS):
        with open(os.path.join(music, f"t{i}.wav"), "wb") as out:
            out.write(wav_with_tags(f"Title {i}", f"Artist {i % 97}"))
    with open(os.path.join(music, "All.m3u"), "w") as out:
        out.write(playlist(False))


class Pinger(threading.Thread):
    """Pings one window every PING_GAP_S over a connection of its own until
    stopped, whether or not the last ping was answered, so that a stall is
    counted by every ping it held up; each answer goes into the bucket of
    the phase its ping was sent in, timed from its sending."""

    def __init__(self, window):
        super().__init__(daemon=True)
        self.window = window
        self.bucket = None
        self._sent = {}
        self._done = threading.Event()
        self._ping = XcbPing()

    def run(self):
        next_send = time.perf_counter()
        while not self._done.is_set():
            now = time.perf_counter()
            if now >= next_send:
                self._sent[self._ping.send(self.window)] = (now, self.bucket)
                next_send += PING_GAP_S
                if next_send < now:
                    next_send = now + PING_GAP_S
            for stamp, seen in self._ping.answers(max(0.0, next_send - time.perf_counter())):
                sent, bucket = self._sent.pop(stamp, (None, None))
                if bucket is not None:
                    bucket.append(seen - sent)

    def unanswered(self):
        """Pings of a phase still waiting for their answer."""
        return sum(1 for _, bucket in self._sent.values() if bucket is not None)

    def stop(self):
        self._done.set()
        self.join(15)
        self._ping.close()


def row(name, values):
    if not values:
        return f"  {name:<58} no pings answered"
    ordered = sorted(v * 1000 for v in values)
    p99 = ordered[min(len(ordered) - 1, int(0.99 * len(ordered)))]
    return (f"  {name:<58} median {statistics.median(ordered):8.2f} ms  p99 {p99:8.2f} ms  "
            f"max {ordered[-1]:8.2f} ms  ({len(ordered)} pings)")


def measure(label, program_path, floor_path, music_home, startup_s, change_s, first_start):
    """Start-up and a playlist change of one build, its floor beside it."""
    home = tempfile.mkdtemp(prefix="deskwand-library-", dir=music_home)
    music = os.path.join(music_home, "Music")
    os.symlink(music, os.path.join(home, "Music"))
    with open(os.path.join(music, "All.m3u"), "w") as out:
        out.write(playlist(False))
    settings = {"ActiveApp1": 1}
    if not first_start:
        # The user's second start: what the first one left in the home (the
        # GStreamer plugin registry, which a first start has to build) is there.
        warm_up = ProgramUnderTest(program_path, home, settings)
        time.sleep(2.0)
        warm_up.stop()
    floor = subprocess.Popen([floor_path], env=dict(os.environ, QT_QPA_PLATFORM="xcb"),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    floor_pinger = None
    program = None
    pinger = None
    rows = []
    try:
        floor_pinger = Pinger(int(find_window("^deskwand-idle-floor$", timeout_s=20)))
        floor_pinger.start()
        floor_start, start = [], []
        floor_pinger.bucket = floor_start
        # Media Player active: its page reads the library as the program starts.
        program = ProgramUnderTest(program_path, home, settings)
        pinger = Pinger(int(program.main_window))
        pinger.bucket = start
        pinger.start()
        time.sleep(startup_s)
        floor_change, change = [], []
        floor_pinger.bucket, pinger.bucket = floor_change, change
        with open(os.path.join(music, "All.m3u"), "w") as out:
            out.write(playlist(True))
        time.sleep(change_s)
        pinger.bucket = floor_pinger.bucket = None
        time.sleep(1.0)  # the last pings' answers
        rows = [
            row(f"{label}: start-up ({startup_s:.0f} s from the window)", start),
            row("   the bare Qt program, same seconds", floor_start),
            row(f"{label}: after the playlist's file changed ({change_s:.0f} s)", change),
            row("   the bare Qt program, same seconds", floor_change),
        ]
        lost, floor_lost = pinger.unanswered(), floor_pinger.unanswered()
        if lost or floor_lost:
            rows.append(f"  {label}: {lost} pings unanswered a second after the phases "
                        f"(the bare Qt program {floor_lost})")
    finally:
        if pinger:
            pinger.stop()
        if program:
            program.stop()
        if floor_pinger:
            floor_pinger.stop()
        floor.terminate()
        floor.wait(10)
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="the built deskwand")
    parser.add_argument("--before", help="another build of deskwand, measured in the same run")
    parser.add_argument("--floor", help="the built deskwand-idle-floor "
                        "(default: beside the program)")
    parser.add_argument("--startup-seconds", type=float, default=4.0)
    parser.add_argument("--change-seconds", type=float, default=3.0)
    parser.add_argument("--first-start", action="store_true",
                        help="measure the first start in a new home, not the second")
    args = parser.parse_args()
    args.floor = args.floor or os.path.join(os.path.dirname(args.program), "deskwand-idle-floor")
    if "DISPLAY" not in os.environ:
        sys.exit("no X display: run through scripts/bench-library.sh (xvfb-run)")
    missing = ProgramUnderTest.tools_missing()
    if not os.access(args.floor, os.X_OK):
        missing.append(args.floor + " (built with the project)")
    if missing:
        sys.exit("needs " + ", ".join(missing))

    with tempfile.TemporaryDirectory(prefix="deskwand-bench-") as root:
        print(f"{TRACKS} tracks, a playlist of {ENTRIES} entries", flush=True)
        write_library(os.path.join(root, "Music"))
        rows = []
        builds = [("after", args.program)] + ([("before", args.before)] if args.before else [])
        for label, path in builds:
            print(f"  {label}: {path}", flush=True)
            rows += measure(label, path, args.floor, root, args.startup_seconds,
                            args.change_seconds, args.first_start)
    print("\n".join(rows))


if __name__ == "__main__":
    main()
