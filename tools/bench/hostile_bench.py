"""What hostile input costs the built program, on the current X display.

  start-up   a 2 GiB hollow .ogg (its signature, then a hole) in the music
             folder, beside the same folder without it: the time from the
             start to the main window shown, from Connect to the port
             listening, and the resident memory then.
  tags       a track with a 10 MB title and one with 100 000 artists on the
             media player page: the resident memory once the library is
             read and after keys that show each; each key's time to its
             status text.
  peers      2 500 handhelds that reset and 60 that never read, one after
             the other on the port: the most error boxes seen open at once
             and the resident memory before and after.
"""

import argparse
import os
import socket
import struct
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from handheld_wire import STATUS_TEXT, Handheld  # noqa: E402
from path_bench import free_port, wait_for_text  # noqa: E402
from program_under_test import ProgramUnderTest, find_window, xdotool  # noqa: E402

SAMPLE_RATE = 8000


def wav(seconds, id3=b""):
    """A mono 16-bit tone, with an ID3v2 chunk when one is given."""
    samples = bytes(SAMPLE_RATE * seconds * 2)
    fmt = struct.pack("<4sIHHIIHH", b"fmt ", 16, 1, 1, SAMPLE_RATE, SAMPLE_RATE * 2, 2, 16)
    body = b"WAVE" + fmt + b"data" + struct.pack("<I", len(samples)) + samples
    if id3:
        body += b"id3 " + struct.pack("<I", len(id3)) + id3 + (b"\0" if len(id3) % 2 else b"")
    return b"RIFF" + struct.pack("<I", len(body)) + body


def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def id3v24(frames):
    """An ID3v2.4 tag of UTF-8 text frames; several values are NUL-separated."""
    body = b""
    for name, values in frames:
        text = b"\x03" + b"\0".join(v.encode() for v in values)
        body += name + syncsafe(len(text)) + b"\0\0" + text
    return b"ID3\x04\x00\x00" + syncsafe(len(body)) + body


class Program(ProgramUnderTest):
    """The program with its music folder and the media player page shown."""

    PLAYLIST = (132, 62)
    CONNECT = (148, 14)

    def __init__(self, path, home, music, port):
        config = os.path.join(home, ".config")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "user-dirs.dirs"), "w") as out:
            out.write(f'XDG_MUSIC_DIR="{music}"\n')
        os.environ["DESKWAND_SILENT_AUDIO"] = "1"
        self.started = time.perf_counter()
        super().__init__(path, home, {"IPSerial": 1, "IPPort": port, "ActiveApp1": 1})
        self.shown_s = time.perf_counter() - self.started
        self.port = port

    def connect_and_listen(self):
        # A click on a window just mapped may come before it takes input.
        time.sleep(0.5)
        xdotool("windowfocus", "--sync", self.main_window, "key", "--clearmodifiers", "ctrl+Tab")
        start = time.perf_counter()
        self.connect()
        deadline = start + 30
        while time.perf_counter() < deadline:
            with socket.socket() as probe:
                if probe.connect_ex(("127.0.0.1", self.port)) == 0:
                    return time.perf_counter() - start
            time.sleep(0.005)
        raise RuntimeError("the port does not listen")

    def pick_first_playlist(self):
        xdotool("windowfocus", "--sync", self.main_window)
        self._click(self.PLAYLIST)
        time.sleep(0.3)
        xdotool("key", "--clearmodifiers", "Home", "Return")
        time.sleep(0.3)

    def open_boxes(self):
        out = xdotool("search", "--onlyvisible", "--class", "deskwand", check=False)
        return len([w for w in out.split() if w != self.main_window])

    def rss_mb(self):
        return self.rss_kib() / 1024


def start_up(args):
    print("start-up, best of", args.starts)
    for hollow in (False, True):
        shown, listening, rss = [], [], []
        for _ in range(args.starts):
            with tempfile.TemporaryDirectory() as home:
                music = os.path.join(home, "Music")
                os.makedirs(music)
                with open(os.path.join(music, "song.wav"), "wb") as out:
                    out.write(wav(2))
                if hollow:
                    with open(os.path.join(music, "hollow.ogg"), "wb") as out:
                        out.write(b"OggS\0\x02")
                        out.truncate(2 << 30)
                program = Program(args.program, home, music, free_port())
                try:
                    listening.append(program.connect_and_listen())
                    shown.append(program.shown_s)
                    rss.append(program.rss_mb())
                finally:
                    program.stop()
        name = "with a 2 GiB hollow .ogg" if hollow else "without it"
        print(f"  {name:26} window shown {min(shown) * 1000:7.1f} ms, port listening "
              f"{min(listening) * 1000:6.1f} ms after Connect, resident {min(rss):6.1f} MB")


def monster_tags(args):
    print("monster tags")
    with tempfile.TemporaryDirectory() as home:
        music = os.path.join(home, "Music")
        os.makedirs(music)
        for name, title, artists in (("plain.wav", "Plain", ["Band"]),
                                     ("other.wav", "Other", ["Band"]),
                                     ("monster.wav", "t" * (10 << 20), ["Band"]),
                                     ("crowd.wav", "Crowd",
                                      [f"Artist{i}" for i in range(100000)])):
            with open(os.path.join(music, name), "wb") as out:
                out.write(wav(30, id3v24([(b"TIT2", [title]), (b"TPE1", artists)])))
        with open(os.path.join(music, "Monsters.m3u"), "w") as out:
            out.write("plain.wav\nother.wav\nmonster.wav\ncrowd.wav\n")
        program = Program(args.program, home, music, free_port())
        try:
            program.connect_and_listen()
            time.sleep(1.0)
            program.pick_first_playlist()
            before = program.rss_mb()
            link = Handheld.tcp(program.port)
            link.send(b"\x00")
            link.send(b"S")
            if not wait_for_text(link, b"Plain"):
                raise RuntimeError("the playlist does not play")
            print(f"  playing a plain track       resident {before:6.1f} MB")
            for key, prefix, what in ((b"L", b"Other", "another plain track"),
                                      (b"L", b"tttt", "the 10 MB title"),
                                      (b"L", b"Crowd", "100 000 artists"),
                                      (b"F", b"tttt", "the 10 MB title again")):
                link.discard()
                start = time.perf_counter()
                link.send(key)
                answered = wait_for_text(link, prefix, 10.0)
                spent = (time.perf_counter() - start) * 1000
                print(f"  {what:27} answered {'in %7.1f ms' % spent if answered else 'never':12}"
                      f" resident {program.rss_mb():6.1f} MB")
            link.close()
        finally:
            program.stop()


def peers(args):
    print(f"peers: {args.resetting} that reset, {args.silent} that never read")
    with tempfile.TemporaryDirectory() as home:
        music = os.path.join(home, "Music")
        os.makedirs(music)
        program = Program(args.program, home, music, free_port())
        try:
            program.connect_and_listen()
            time.sleep(0.5)
            before = program.rss_mb()
            most = 0
            for i in range(args.resetting):
                with socket.create_connection(("127.0.0.1", program.port), timeout=5) as peer:
                    peer.sendall(b"\x00")
                    # Closed with a reset, not a goodbye.
                    peer.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                if i % 250 == 0:
                    most = max(most, program.open_boxes())
            after_resets = program.rss_mb()
            silent = []
            for _ in range(args.silent):
                peer = socket.socket()
                peer.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
                peer.connect(("127.0.0.1", program.port))
                # Full states asked for again and again, none of them read:
                # far more than the kernel's buffers hold, so that the
                # program's output reaches its bound and the peer is dropped.
                peer.settimeout(10)
                try:
                    peer.sendall(b"\x00" * args.asks)
                except OSError:
                    pass  # dropped while it was still asking
                silent.append(peer)
                most = max(most, program.open_boxes())
                time.sleep(0.1)
            time.sleep(2.0)
            most = max(most, program.open_boxes())
            print(f"  resident before {before:6.1f} MB, after the resets {after_resets:6.1f} MB, "
                  f"after the silent ones {program.rss_mb():6.1f} MB; "
                  f"at most {most} box(es) seen open at once")
            for peer in silent:
                peer.close()
        finally:
            program.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="the built deskwand")
    parser.add_argument("--starts", type=int, default=3, help="start-ups of each kind")
    parser.add_argument("--resetting", type=int, default=2500)
    parser.add_argument("--silent", type=int, default=60)
    parser.add_argument("--asks", type=int, default=400000,
                        help="full states each silent peer asks for")
    parser.add_argument("--only", choices=("start-up", "tags", "peers"))
    args = parser.parse_args()
    for name, run in (("start-up", start_up), ("tags", monster_tags), ("peers", peers)):
        if args.only in (None, name):
            run(args)


if __name__ == "__main__":
    main()
