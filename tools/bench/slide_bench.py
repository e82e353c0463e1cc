#!/usr/bin/env python3
"""Slides as made, measured on the built program under a virtual X display
(run it through scripts/bench-slides.sh, which starts the display). A
benchmark, not a test: it prints its figures and judges nothing.

  - export time: from Start on the handheld until the PDF of an .odp deck
    of 7 and of 500 slides is in the cache (LibreOffice, a fresh profile,
    as on the first show after the program starts);
  - key to new pixels against key to frame, for next and previous on a PDF
    deck whose pages have colours in turn: from the key byte sent until
    the status-text frame has arrived, and until the screen's centre pixel
    shows the new page's colour (read back from the X server); a pixel
    that changes before its frame arrived is counted;
  - resident memory of the program after walking a 500-slide PDF deck from
    end to end and back twice, against that with its first slide shown.
"""

import argparse
import glob
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from handheld_wire import STATUS_TEXT, Handheld  # noqa: E402
from screen_pixel import ScreenPixel  # noqa: E402
from slide_decks import COLOURS, write_colour_pdf, write_odp  # noqa: E402


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def percentile(values, share):
    ordered = sorted(values)
    return ordered[max(0, min(len(ordered) - 1, int(round(share * len(ordered) + 0.5)) - 1))]


class Program:
    """The program with a deck given by --open, listening for the handheld."""

    def __init__(self, program, deck):
        self.home = tempfile.mkdtemp(prefix="deskwand-slidebench-")
        self.cache = os.path.join(self.home, ".cache")
        config = os.path.join(self.home, ".config", "Deskwand")
        os.makedirs(config)
        port = free_port()
        with open(os.path.join(config, "Deskwand.conf"), "w") as out:
            out.write(f"[Options]\nIPSerial=0\nIPPort={port}\nActiveApp0=1\n")
        env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_CACHE_HOME=self.cache, QT_QPA_PLATFORM="xcb")
        self._log = open(os.path.join(self.home, "errors.txt"), "w")
        self.process = subprocess.Popen([program, "--net-port", str(port), "--open", deck],
                                        env=env, stdout=self._log, stderr=self._log)
        self.handheld = Handheld.tcp(port, timeout_s=30)
        self.handheld.send(b"\x00")
        self.handheld.wait_for(STATUS_TEXT, 10)

    def start(self):
        self.handheld.discard()
        self.handheld.send(b"S")
        return self.handheld.wait_for(STATUS_TEXT, 60)

    def cached_pdf(self):
        return glob.glob(os.path.join(self.cache, "deskwand", "slides", "*.pdf"))

    def rss_kib(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def stop(self):
        self.handheld.close()
        self.process.terminate()
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self._log.close()
        subprocess.run(["rm", "-rf", self.home], check=False)


def export_time(program, folder, slides):
    deck = os.path.join(folder, f"deck{slides}.odp")
    write_odp(deck, slides)
    run = Program(program, deck)
    try:
        started = time.perf_counter()
        run.start()
        deadline = started + 1200
        while not run.cached_pdf() and time.perf_counter() < deadline:
            time.sleep(0.02)
        return time.perf_counter() - started if run.cached_pdf() else None
    finally:
        run.stop()


def wait_for_colour(pixel, x, y, colour, timeout_s=20):
    deadline = time.perf_counter() + timeout_s
    while time.perf_counter() < deadline:
        if pixel.rgb(x, y) == colour:
            return True
        time.sleep(0.005)
    return False


def keys(program, folder, count, pause_s):
    deck = os.path.join(folder, "colours.pdf")
    write_colour_pdf(deck, 500)
    run = Program(program, deck)
    pixel = ScreenPixel()
    x, y = pixel.width // 2, pixel.height // 2
    try:
        run.start()
        if not wait_for_colour(pixel, x, y, COLOURS[0]):
            raise RuntimeError("the first slide never showed")
        figures = {"N": ([], []), "P": ([], [])}
        early = 0
        page = 0
        for i in range(count):
            # Forward for a while, then back: both keys, each on a drawn-ahead page.
            key = "N" if (i // 20) % 2 == 0 else "P"
            page += 1 if key == "N" else -1
            want = COLOURS[page % len(COLOURS)]
            time.sleep(pause_s)
            run.handheld.discard()
            sent = time.perf_counter()
            run.handheld.send(key.encode())
            frame_at = pixels_at = None
            while frame_at is None or pixels_at is None:
                if frame_at is None:
                    run.handheld.drain()
                    while run.handheld._pending and frame_at is None:
                        kind, _, read_at = run.handheld._pending.pop(0)
                        if kind == STATUS_TEXT:
                            frame_at = read_at
                if pixels_at is None and pixel.rgb(x, y) == want:
                    pixels_at = time.perf_counter()
                    if frame_at is None:
                        run.handheld.drain()
                        if not any(k == STATUS_TEXT for k, _, _ in run.handheld._pending):
                            early += 1
                if time.perf_counter() - sent > 10:
                    raise RuntimeError(f"key {i} ({key}) got no answer or no new pixels")
            figures[key][0].append((frame_at - sent) * 1000)
            figures[key][1].append((pixels_at - sent) * 1000)
        return figures, early
    finally:
        pixel.close()
        run.stop()


def memory(program, folder, walks):
    deck = os.path.join(folder, "walk.pdf")
    write_colour_pdf(deck, 500)
    run = Program(program, deck)
    try:
        run.start()
        time.sleep(1)
        first = run.rss_kib()
        for _ in range(walks):
            for key in (b"N", b"P"):
                for _ in range(499):
                    run.handheld.discard()
                    run.handheld.send(key)
                    run.handheld.wait_for(STATUS_TEXT, 10)
        time.sleep(1)
        return first, run.rss_kib()
    finally:
        run.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--keys", type=int, default=200)
    parser.add_argument("--pause-ms", type=float, default=150)
    parser.add_argument("--walks", type=int, default=2)
    parser.add_argument("--no-export", action="store_true")
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="deskwand-slidedecks-")
    if not args.no_export:
        for slides in (7, 500):
            took = export_time(args.program, folder, slides)
            print(f"export of {slides} slides to PDF: "
                  + (f"{took:.2f} s" if took is not None else "did not finish"))
    figures, early = keys(args.program, folder, args.keys, args.pause_ms / 1000)
    for key, name in (("N", "next"), ("P", "previous")):
        frames, pixels = figures[key]
        print(f"{name} ({len(frames)} keys, {args.pause_ms:.0f} ms apart): key to frame "
              f"p50 {statistics.median(frames):.2f} ms, p99 {percentile(frames, 0.99):.2f} ms; "
              f"key to new pixels p50 {statistics.median(pixels):.2f} ms, "
              f"p99 {percentile(pixels, 0.99):.2f} ms")
    print(f"new pixels before their frame: {early}")
    first, after = memory(args.program, folder, args.walks)
    print(f"resident memory: {first / 1024:.1f} MiB with slide 1 shown, "
          f"{after / 1024:.1f} MiB after walking 500 slides there and back {args.walks} times")
    subprocess.run(["rm", "-rf", folder], check=False)


if __name__ == "__main__":
    main()
