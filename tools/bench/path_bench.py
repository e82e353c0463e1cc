#!/usr/bin/env python3
"""The whole path from a handheld's key to its answer, measured from outside
on the built program under a virtual X display (run it through
scripts/bench-link.sh, which starts the display). A benchmark, not a test:
it prints its figures and judges nothing.

Figures, side by side, with the loopback round trip of this machine as the
yardstick:
  - loopback round trip: one byte to an echo process and back, over TCP,
    back to back and with the pauses of the keys with pauses (a process
    that has slept a while answers later on most machines: that round trip
    is the yardstick of the keys with pauses);
  - key to status text over TCP and over a pseudo-terminal: a next/previous
    key until the status-text frame it causes has arrived whole, keys back
    to back and with pauses between them;
  - the same over the web link, from a phone paired with the program's web
    test build (its question answered Yes): the key as a WebSocket binary
    message, until the message with the status text has been read; beside
    it, in the same run and with the same client, a WebSocket echo server's
    round trip (a status-text frame out and back), the floor of that link;
  - idle CPU: the program's CPU time per second of wall time while a
    handheld is connected and a show runs, no key pressed, beside that of
    a bare Qt program with the same 50 ms timer in the same seconds (its
    wake-ups alone cost that much on the machine);
  - resident memory over a compressed hour: show starts, keys and closes,
    sampled as it goes, against the figure after the first show;
  - ping during a flood: the window manager's _NET_WM_PING to the show
    window, answered by the program's event loop, while 100 000 next and
    previous keys arrive as fast as the socket takes them.
"""

import argparse
import os
import random
import select
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from deck import write_deck  # noqa: E402
from handheld_wire import MAGIC, STATUS_TEXT, Handheld  # noqa: E402
from program_under_test import (ProgramUnderTest, WebTestHost, cpu_between,  # noqa: E402
                                thread_cpu)
from web_phone import echo_floor, web_handheld  # noqa: E402
from xcb_ping import XcbPing  # noqa: E402

SLIDES = 20


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def percentile(values, share):
    ordered = sorted(values)
    index = max(0, min(len(ordered) - 1, int(round(share * len(ordered) + 0.5)) - 1))
    return ordered[index]


ROUND_TRIP = "loopback round trip"
PAUSED_ROUND_TRIP = "loopback round trip, with pauses"
WEB_FLOOR = "WebSocket echo floor"
PAUSED_WEB_FLOOR = "WebSocket echo floor, with pauses"
YARDSTICK_LABELS = {ROUND_TRIP: "x RTT", PAUSED_ROUND_TRIP: "x paused RTT",
                    WEB_FLOOR: "x floor", PAUSED_WEB_FLOOR: "x paused floor"}


class Report:
    """Rows of figures; a timed row shows its ratio to the median of its
    yardstick row (the round trip back to back, or with pauses, or the
    WebSocket echo floor)."""

    def __init__(self):
        self.rows = []
        self.medians = {}
        self.p99s = {}

    def add(self, name, values, unit, scale, timed=True, yardstick=ROUND_TRIP):
        if not values:
            self.rows.append((name, None, None, None, unit, timed, 0, yardstick))
            return
        row = (name, min(values) * scale, statistics.median(values) * scale,
               percentile(values, 0.99) * scale, unit, timed, len(values), yardstick)
        self.rows.append(row)
        self.medians[name] = row[2]
        self.p99s[name] = row[3]
        print(f"  {name}: {self.format_row(row)}", flush=True)

    def format_row(self, row):
        _, low, mid, p99, unit, timed, n, yardstick = row
        if low is None:
            return "no samples"
        digits = 3 if unit == "%" else 1
        text = (f"min {low:10.{digits}f}  median {mid:10.{digits}f}  p99 {p99:10.{digits}f} "
                f"{unit:4} (n={n})")
        base = self.medians.get(yardstick)
        if timed and base:
            label = YARDSTICK_LABELS[yardstick]
            text += f"   {label}: median {mid / base:6.1f}  p99 {p99 / base:6.1f}"
        return text

    def against_floor(self, name, floor):
        """The row's median and p99 against the floor row's median and p99."""
        if name not in self.medians or floor not in self.medians:
            return f"  {name}: no samples"
        return (f"  {name}: median {self.medians[name] / self.medians[floor]:.1f} x the floor's "
                f"(target 3), p99 {self.p99s[name] / self.p99s[floor]:.1f} x the floor's p99 "
                f"(target 10)")

    def print(self):
        print("\nFigures (ratios against the median round trip of their yardstick):")
        width = max(len(row[0]) for row in self.rows)
        for row in self.rows:
            print(f"  {row[0]:{width}}  {self.format_row(row)}")


def loopback_round_trips(count, pause_s=0.0):
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    child = os.fork()
    if child == 0:
        peer, _ = server.accept()
        peer.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        while True:
            data = peer.recv(1)
            if not data:
                os._exit(0)
            peer.sendall(data)
    client = socket.create_connection(server.getsockname())
    client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    times = []
    for _ in range(count):
        if pause_s:
            time.sleep(pause_s * random.uniform(0.5, 1.5))
        start = time.perf_counter()
        client.sendall(b"x")
        select.select([client], [], [], 5)
        client.recv(1)
        times.append(time.perf_counter() - start)
    client.close()
    os.waitpid(child, 0)
    server.close()
    return times


def echo_round_trips(link, count, pause_s):
    """Seconds from a status-text frame sent to the echo server until the
    same frame has come back: the web link's floor, timed as keys_to_text
    times a key."""
    text = b"Slide 10/20\x00"
    frame = MAGIC + bytes([STATUS_TEXT, 0, len(text)]) + text
    times = []
    for i in range(count):
        if pause_s:
            time.sleep(pause_s * random.uniform(0.5, 1.5))
        link.discard()
        start = time.perf_counter()
        link.send(frame)
        answer = link.wait_for_read(STATUS_TEXT, 5.0)
        if answer is None:
            print(f"    echo {i}: nothing back within 5 s", flush=True)
            continue
        times.append(answer[1] - start)
    return times


def web_link(args, report, home, deck):
    """The echo floor, then the phone paired with the web test build and
    driving the show, all in one run with the same client."""
    print("Over the web link", flush=True)
    port, echo = echo_floor()
    try:
        link, _ = web_handheld(port, {"token": "floor"})
        report.add(WEB_FLOOR, echo_round_trips(link, args.keys, 0), "us", 1e6)
        report.add(PAUSED_WEB_FLOOR, echo_round_trips(link, args.paused_keys,
                                                      args.pause_ms / 1000), "us", 1e6)
        link.close()
    finally:
        os.waitpid(echo, 0)
    web_home = os.path.join(home, "web")
    os.makedirs(web_home)
    host = WebTestHost(args.webtest, web_home, free_port(), deck)
    try:
        link, _ = web_handheld(host.port, {"secret": host.secret})
        arrive_and_start(link)
        report.add("web key to status text, back to back",
                   keys_to_text(link, args.keys, 0), "us", 1e6, yardstick=WEB_FLOOR)
        report.add("web key to status text, with pauses",
                   keys_to_text(link, args.paused_keys, args.pause_ms / 1000), "us", 1e6,
                   yardstick=PAUSED_WEB_FLOOR)
        link.close()
    finally:
        host.stop()


def keys_to_text(link, count, pause_s):
    """Seconds from each next/previous key to its status text."""
    times = []
    for i in range(count):
        if pause_s:
            time.sleep(pause_s * random.uniform(0.5, 1.5))
        link.discard()
        start = time.perf_counter()
        link.send(b"N" if i % 2 == 0 else b"P")
        # Until the read that completed the text, as the round trip's clock
        # stops at its read.
        answer = link.wait_for_read(STATUS_TEXT, 5.0)
        if answer is None:
            print(f"    key {i}: no status text within 5 s", flush=True)
            continue
        times.append(answer[1] - start)
    return times


def wait_for_text(link, prefix, timeout_s=20.0):
    deadline = time.perf_counter() + timeout_s
    while time.perf_counter() < deadline:
        text = link.wait_for(STATUS_TEXT, deadline - time.perf_counter())
        if text is not None and text.startswith(prefix):
            return True
    return False


def start_program(args, home, settings, deck):
    """Started, connected (the page's first poll enables Open File...), the deck chosen."""
    program = ProgramUnderTest(args.program, home, settings)
    program.connect()
    time.sleep(0.5)
    program.open_deck(deck)
    return program


def arrive_and_start(link):
    """The handheld asks for everything, then starts the show."""
    link.send(b"\x00")
    if not wait_for_text(link, b"Ready"):
        raise RuntimeError("the page is not Ready: did Open File... get the deck?")
    link.send(b"S")
    if not wait_for_text(link, b"Slide 1/"):
        raise RuntimeError("the show did not start")


def idle_cpu(pids, seconds):
    """CPU share of one core, per second of an idle window, of each process,
    all measured in the same seconds."""
    shares = [[] for _ in pids]
    before_cpu, before = [thread_cpu(pid) for pid in pids], time.monotonic()
    for _ in range(max(1, int(seconds))):
        time.sleep(1.0)
        cpu, now = [thread_cpu(pid) for pid in pids], time.monotonic()
        for share, old, new in zip(shares, before_cpu, cpu):
            share.append(cpu_between(old, new) / (now - before))
        before_cpu, before = cpu, now
    return shares


class IdleFloor:
    """The bare Qt program with the same 50 ms timer (tools/idlefloor), on
    the same display: the idle CPU that any such program has here. With
    wake_only, the same program without Qt: what the wake-ups alone cost."""

    def __init__(self, path, wake_only=False):
        self.process = subprocess.Popen([path] + (["--wake-only"] if wake_only else []),
                                        env=dict(os.environ, QT_QPA_PLATFORM="xcb"),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.pid = self.process.pid
        time.sleep(1.0)  # past its start-up

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


def simulated_hour(program, link, cycles):
    """RSS samples (KiB) over show starts: Start, three keys, Close."""
    samples = []
    for cycle in range(cycles):
        link.send(b"SNPNE")
        if not wait_for_text(link, b"Ready", 20):
            print(f"    cycle {cycle}: the show did not close", flush=True)
            break
        if cycle % 50 == 0 or cycle == cycles - 1:
            samples.append(program.rss_kib())
    return samples


def flood_pings(program, link, keys, pinger):
    """Ping round trips (s) to the show window while the flood is handled."""
    window = program.show_window()
    texts = [0]
    done = threading.Event()

    def send():
        chunk = (b"NP" * 2048)
        left = keys
        while left > 0:
            piece = chunk[:min(left, len(chunk))]
            link.send(piece)
            left -= len(piece)

    def drain():
        last = time.monotonic()
        while not done.is_set():
            frame = link.next_frame(0.2)
            if frame is None:
                if texts[0] >= keys or time.monotonic() - last > 5.0:
                    done.set()
                continue
            last = time.monotonic()
            if frame[0] == STATUS_TEXT:
                texts[0] += 1

    sender = threading.Thread(target=send)
    reader = threading.Thread(target=drain)
    start = time.monotonic()
    sender.start()
    reader.start()
    times = []
    lost = 0
    while not done.is_set():
        answer = pinger.ping(window, timeout_s=10.0)
        if answer is None:
            lost += 1
        else:
            times.append(answer)
        time.sleep(0.02)
    sender.join()
    reader.join()
    elapsed = time.monotonic() - start
    print(f"    flood: {keys} keys, {texts[0]} status texts in {elapsed:.1f} s, "
          f"{len(times)} pings answered, {lost} unanswered within 10 s", flush=True)
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="the built deskwand")
    parser.add_argument("--keys", type=int, default=400, help="keys back to back, per link")
    parser.add_argument("--paused-keys", type=int, default=100, help="keys with pauses, per link")
    parser.add_argument("--pause-ms", type=float, default=100.0)
    parser.add_argument("--idle-seconds", type=float, default=60.0,
                        help="idle window; the figure is per second, so a shorter one scales")
    parser.add_argument("--floor", help="the built deskwand-idle-floor "
                        "(default: beside the program)")
    parser.add_argument("--cycles", type=int, default=2000, help="show starts of the hour")
    parser.add_argument("--flood", type=int, default=100000, help="keys of the flood")
    parser.add_argument("--links", default="tcp,pty,web",
                        help="which links to measure, of tcp, pty and web")
    parser.add_argument("--webtest", help="the built deskwand-webtest "
                        "(default: tests/web/ beside the program)")
    args = parser.parse_args()
    args.links = args.links.split(",")
    args.webtest = args.webtest or os.path.join(os.path.dirname(args.program), "tests", "web",
                                                "deskwand-webtest")
    args.floor = args.floor or os.path.join(os.path.dirname(args.program), "deskwand-idle-floor")
    if "DISPLAY" not in os.environ:
        sys.exit("no X display: run through scripts/bench-link.sh (xvfb-run)")
    missing = ProgramUnderTest.tools_missing()
    if "tcp" in args.links and not os.access(args.floor, os.X_OK):
        missing.append(args.floor + " (built with the project)")
    if "web" in args.links and not os.access(args.webtest, os.X_OK):
        missing.append(args.webtest + " (built with the tests)")
    if missing:
        sys.exit("needs " + ", ".join(missing))

    report = Report()
    print("Loopback round trip", flush=True)
    report.add(ROUND_TRIP, loopback_round_trips(2000), "us", 1e6)
    report.add(PAUSED_ROUND_TRIP, loopback_round_trips(args.paused_keys, args.pause_ms / 1000),
               "us", 1e6)

    with tempfile.TemporaryDirectory(prefix="deskwand-bench-") as home:
        deck = os.path.join(home, "bench.pptx")
        write_deck(deck, SLIDES)

        port = free_port()
        if "tcp" in args.links:
            print("Over TCP", flush=True)
            program = start_program(args, home, {"IPSerial": 1, "ComPort": "COM5", "IPPort": port,
                                                 "ActiveApp0": 1}, deck)
            try:
                link = Handheld.tcp(port)
                arrive_and_start(link)
                first_show_rss = program.rss_kib()
                report.add("TCP key to status text, back to back",
                           keys_to_text(link, args.keys, 0), "us", 1e6)
                report.add("TCP key to status text, with pauses",
                           keys_to_text(link, args.paused_keys, args.pause_ms / 1000), "us", 1e6,
                           yardstick=PAUSED_ROUND_TRIP)
                print(f"  idle for {args.idle_seconds:.0f} s, beside a bare Qt program with the "
                      "same timer and one that only wakes as often", flush=True)
                floors = [IdleFloor(args.floor), IdleFloor(args.floor, wake_only=True)]
                try:
                    shares, floor_shares, wake_shares = idle_cpu(
                        [program.pid] + [floor.pid for floor in floors], args.idle_seconds)
                finally:
                    for floor in floors:
                        floor.stop()
                report.add("idle CPU, % of one core, per second", shares, "%", 100, timed=False)
                report.add("idle CPU of the bare Qt program, same seconds", floor_shares, "%", 100,
                           timed=False)
                report.add("idle CPU of the wake-ups alone, same seconds", wake_shares, "%", 100,
                           timed=False)
                idle_share, floor_share = statistics.fmean(shares), statistics.fmean(floor_shares)
                wake_share = statistics.fmean(wake_shares)
                print(f"  {args.cycles} show starts", flush=True)
                hour_start = time.monotonic()
                samples = simulated_hour(program, link, args.cycles)
                print(f"    in {time.monotonic() - hour_start:.1f} s", flush=True)
                report.add("resident memory over the hour", samples, "MiB", 1 / 1024, timed=False)
                growth = (samples[-1] - first_show_rss) / 1024 if samples else float("nan")
                print(f"    after the first show {first_show_rss / 1024:.1f} MiB, at the end "
                      f"{samples[-1] / 1024 if samples else float('nan'):.1f} MiB: "
                      f"{growth:+.1f} MiB", flush=True)
                link.send(b"S")
                wait_for_text(link, b"Slide 1/")
                pinger = XcbPing()
                window = program.show_window()
                idle_pings = [pinger.ping(window) for _ in range(50)]
                report.add("ping to the show window, idle",
                           [p for p in idle_pings if p is not None], "us", 1e6)
                report.add(f"ping during a flood of {args.flood} keys",
                           flood_pings(program, link, args.flood, pinger), "us", 1e6)
                pinger.close()
                link.close()
            finally:
                program.stop()

        if "pty" in args.links:
            print("Over a pseudo-terminal", flush=True)
            pty = Handheld.pty()
            serial_home = os.path.join(home, "serial")
            os.makedirs(serial_home)
            program = start_program(args, serial_home, {"IPSerial": 0, "ComPort": pty.device,
                                                        "IPPort": port, "ActiveApp0": 1}, deck)
            try:
                arrive_and_start(pty)
                report.add("pty key to status text, back to back",
                           keys_to_text(pty, args.keys, 0), "us", 1e6)
                report.add("pty key to status text, with pauses",
                           keys_to_text(pty, args.paused_keys, args.pause_ms / 1000), "us", 1e6,
                           yardstick=PAUSED_ROUND_TRIP)
            finally:
                program.stop()
                pty.close()
        if "web" in args.links:
            web_link(args, report, home, deck)
    report.print()
    if "web" in args.links:
        print(report.against_floor("web key to status text, back to back", WEB_FLOOR))
        print(report.against_floor("web key to status text, with pauses", PAUSED_WEB_FLOOR))
    if "tcp" not in args.links:
        return
    print(f"  idle CPU over the whole window: {idle_share * 100:.3f} % of one core; the bare Qt "
          f"program with the same 50 ms timer {floor_share * 100:.3f} %, so Deskwand's own "
          f"share {(idle_share - floor_share) * 100:+.3f} %; twenty wake-ups a second without "
          f"Qt {wake_share * 100:.3f} %")
    print(f"  resident memory after the first show {first_show_rss / 1024:.1f} MiB, "
          f"growth by the end of the hour {growth:+.1f} MiB")


if __name__ == "__main__":
    main()
