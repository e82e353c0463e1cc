"""The web link of the running program, from a scripted WebSocket client
(python3-websockets) and raw sockets, on 127.0.0.1 only.

Usage: web_protocol_test.py WEBTEST_HOST WRITE_DECK [TEST_NAME...]
"""
import asyncio
import base64
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

import websockets

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from free_port import free_port  # noqa: E402
from waits import PrintedLines  # noqa: E402

HOST_PROGRAM = None
WRITE_DECK = None
WAIT_S = 30


class Program:
    """deskwand-webtest with its own home, settings and answers."""

    def __init__(self, answer="yes", deck=True, folder=None, port=None):
        self.own_folder = folder is None
        self.folder = folder or tempfile.mkdtemp(prefix="deskwand-web-")
        self.port = port or free_port()
        config = os.path.join(self.folder, "config")
        os.makedirs(os.path.join(config, "Deskwand"), exist_ok=True)
        args = [HOST_PROGRAM, "--web-port", str(self.port)]
        settings = os.path.join(config, "Deskwand", "Deskwand.conf")
        if not os.path.exists(settings):
            with open(settings, "w") as f:
                f.write("[Options]\nActiveApp0=1\n")
        if deck:
            # A .pdf deck has pictures at once; a .pptx is drawn as text
            # until the converter is done.
            name, slides = deck if isinstance(deck, tuple) else ("deck.pptx", 40)
            path = os.path.join(self.folder, name)
            if not os.path.exists(path):
                subprocess.run([WRITE_DECK, path, str(slides)], check=True)
            args += ["--open", path]
        env = dict(os.environ, HOME=self.folder, XDG_CONFIG_HOME=config,
                   XDG_DATA_HOME=os.path.join(self.folder, "data"),
                   XDG_RUNTIME_DIR=self.folder, QT_QPA_PLATFORM="offscreen",
                   DESKWAND_TEST_ANSWER=answer, DESKWAND_SILENT_AUDIO="1")
        self.settings_file = settings
        self.process = subprocess.Popen(args, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        self.printed = PrintedLines(self.process.stdout, WAIT_S)
        self.pairing = self.wait_line("pairing")

    def wait_line(self, kind, pattern=""):
        """The next line of that kind (containing pattern), within WAIT_S."""
        return self.printed.next(kind, pattern)

    def pair(self):
        """(secret, code) of the newest pair the program printed."""
        self.pairing = self.newest_pairing()
        match = re.match(r"http://[0-9.]+:\d+/#pair=([A-Za-z0-9_-]+) code: (\d{6})$",
                         self.pairing)
        assert match, self.pairing
        return match.group(1), match.group(2)

    def newest_pairing(self):
        return self.printed.newest("pairing") or self.pairing

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process.stdout.close()
        if self.own_folder:
            shutil.rmtree(self.folder, ignore_errors=True)


def http(port, request, read_timeout=WAIT_S):
    """The raw response to the raw request."""
    with socket.create_connection(("127.0.0.1", port), timeout=read_timeout) as s:
        s.sendall(request)
        chunks = []
        while True:
            try:
                chunk = s.recv(65536)
            except ConnectionResetError:
                break
            if not chunk:
                break
            chunks.append(chunk)
        return b"".join(chunks)


def status_of(response):
    return int(response.split(b" ", 2)[1]) if response.startswith(b"HTTP/1.1 ") else None


def jpeg_width(data):
    """The width a JPEG's frame header gives."""
    assert data[:2] == b"\xff\xd8", data[:4]
    assert len(data) <= 100 * 1024, len(data)
    at = 2
    while at + 9 <= len(data):
        marker, length = data[at + 1], int.from_bytes(data[at + 2:at + 4], "big")
        if marker in (0xC0, 0xC1, 0xC2):
            return int.from_bytes(data[at + 7:at + 9], "big")
        at += 2 + length
    raise AssertionError("a JPEG without a frame header")


def frames_of(data):
    frames = []
    at = 0
    while len(data) - at >= 6:
        assert data[at:at + 3] == b"ZEB", data
        length = (data[at + 4] << 8) | data[at + 5]
        assert len(data) - at >= 6 + length, "a frame split over two messages"
        frames.append((data[at + 3], data[at + 6:at + 6 + length]))
        at += 6 + length
    assert at == len(data), "a frame split over two messages"
    return frames


class Phone:
    """One scripted page: a WebSocket to /link with the page's Origin."""

    def __init__(self, port, origin=None):
        self.port = port
        self.origin = origin or "http://127.0.0.1:%d" % port
        self.ws = None

    async def open(self):
        self.ws = await websockets.connect("ws://127.0.0.1:%d/link" % self.port,
                                           origin=self.origin, max_size=None,
                                           ping_interval=None)
        return self

    async def hello(self, **answer):
        await self.ws.send(json.dumps(answer))

    async def control(self):
        """The next text message, as JSON."""
        while True:
            message = await asyncio.wait_for(self.ws.recv(), WAIT_S)
            if isinstance(message, str):
                return json.loads(message)

    async def frames(self):
        message = await asyncio.wait_for(self.ws.recv(), WAIT_S)
        assert isinstance(message, bytes), message
        return frames_of(message)

    async def full_state(self):
        """Sends 0 and reads frames until a whole full state came (the poll's
        own frames may come before it)."""
        await self.ws.send(b"\x00")
        await self.until_full_state()

    async def until_full_state(self):
        types = []
        while "34012" not in "".join(map(str, types)):
            types += [t for t, _ in await self.frames()]
        return types

    async def preview(self, which, slide):
        """The next preview of that slide (0: none), its picture's width (0:
        none); frames and other previews on the way are passed over."""
        while True:
            message = await asyncio.wait_for(self.ws.recv(), WAIT_S)
            if isinstance(message, bytes):
                frames_of(message)  # whole frames, previews or not
                continue
            m = json.loads(message)
            if m.get("type") != "preview" or (m["which"], m["slide"]) != (which, slide):
                continue
            if "data" not in m:
                return m, 0
            assert m["mime"] == "image/jpeg", m["mime"]
            return m, jpeg_width(base64.b64decode(m["data"]))

    async def close_code(self):
        try:
            while True:
                await asyncio.wait_for(self.ws.recv(), WAIT_S)
        except websockets.ConnectionClosed as closed:
            return closed.code


def run(coroutine):
    return asyncio.run(asyncio.wait_for(coroutine, 120))


class WebLinkTest(unittest.TestCase):
    def setUp(self):
        self.program = Program()
        self.port = self.program.port

    def tearDown(self):
        self.program.close()

    async def paired_phone(self, **answer):
        phone = await Phone(self.port).open()
        if not answer:
            secret, _ = self.program.pair()
            answer = {"secret": secret}
        await phone.hello(**answer)
        self.assertEqual(await phone.control(), {"type": "asking"})
        admitted = await phone.control()
        self.assertEqual(admitted["type"], "admitted", admitted)
        return phone, admitted

    def test_pair_by_secret_then_token(self):
        async def steps():
            phone, admitted = await self.paired_phone()
            token = admitted["token"]
            self.assertGreaterEqual(len(token), 43, "at least 256 bits")
            self.program.wait_line("question", "Allow this phone?")
            self.program.wait_line("title", "handheld at 127.0.0.1")
            await phone.full_state()
            await phone.ws.close()
            self.program.wait_line("title", "handheld left")
            # The token again: admitted without a question.
            again = await Phone(self.port).open()
            await again.hello(token=token)
            self.assertEqual(await again.control(), {"type": "admitted"})
            await again.full_state()
            await again.ws.close()
            with open(self.program.settings_file) as f:
                stored = f.read()
            self.assertNotIn(token, stored)
            self.assertIn("WebPhones=", stored)
        run(steps())

    def test_pair_by_code_and_replayed_secret(self):
        async def steps():
            secret, code = self.program.pair()
            await self.paired_phone(code=code)
            # The secret of the same pair was used up with its code.
            late = await Phone(self.port).open()
            await late.hello(secret=secret)
            self.assertEqual(await late.control(), {"type": "refused", "reason": "wrong"})
            self.assertEqual(await late.close_code(), 4001)
        run(steps())

    def test_wrong_origin_refused(self):
        for origin in ["http://evil.example:%d" % self.port, "http://127.0.0.1:1"]:
            with self.subTest(origin=origin):
                async def steps():
                    with self.assertRaises(websockets.InvalidStatusCode) as refused:
                        await Phone(self.port, origin).open()
                    self.assertEqual(refused.exception.status_code, 403)
                run(steps())

    def test_host_and_methods(self):
        cases = [
            (b"GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n", 200),
            (b"GET / HTTP/1.1\r\nHost: rebind.example:%d\r\n\r\n", 421),
            (b"POST / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n", 405),
            (b"GET /secret HTTP/1.1\r\nHost: localhost:%d\r\n\r\n", 404),
            (b"GET /manifest.webmanifest HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n", 200),
        ]
        for request, status in cases:
            with self.subTest(request=request):
                response = http(self.port, request % self.port)
                self.assertEqual(status_of(response), status, response[:200])
        page = http(self.port, b"GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n"
                    b"Accept-Encoding: gzip, br\r\n\r\n" % self.port)
        head = page.split(b"\r\n\r\n")[0].decode()
        for header in ["Content-Encoding: gzip", "X-Content-Type-Options: nosniff",
                       "Referrer-Policy: no-referrer", "Cache-Control: no-store",
                       "connect-src ws://127.0.0.1:%d" % self.port, "frame-ancestors 'none'"]:
            self.assertIn(header, head)

    def test_slow_and_oversized_requests(self):
        # Headers beyond 8 KiB: refused at the limit.
        big = b"GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nX: %s\r\n\r\n" % (self.port, b"a" * 9000)
        self.assertEqual(status_of(http(self.port, big)), 431)
        # A request that never ends is answered 408 and closed within 5 s.
        started = time.monotonic()
        slow = http(self.port, b"GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n" % self.port)
        self.assertEqual(status_of(slow), 408)
        self.assertLess(time.monotonic() - started, WAIT_S)

    def test_silent_connection_closed_phone_still_served(self):
        async def steps():
            phone, _ = await self.paired_phone()
            silent = await Phone(self.port).open()
            self.assertEqual(await silent.close_code(), 4003)
            await phone.full_state()
        run(steps())

    def test_fragmented_and_oversized_messages(self):
        async def steps():
            phone, _ = await self.paired_phone()
            # One message in three fragments: the bytes of one key.
            await phone.ws.send(iter([b"\x00", b"", b""]))
            await phone.until_full_state()
            await phone.ws.send(b"\x00" * 5000)
            self.assertEqual(await phone.close_code(), 1009)
        run(steps())

    def test_newest_admitted_wins(self):
        async def steps():
            first, admitted = await self.paired_phone()
            second = await Phone(self.port).open()
            await second.hello(token=admitted["token"])
            self.assertEqual(await second.control(), {"type": "admitted"})
            self.assertEqual(await first.close_code(), 4002)
            await second.full_state()
        run(steps())

    def test_flood_of_silent_connections_while_a_phone_drives_a_show(self):
        async def steps():
            phone, _ = await self.paired_phone()
            await phone.full_state()
            await phone.ws.send(b"S")
            sockets = []
            loop = asyncio.get_running_loop()
            answered = 0
            for round_ in range(20):
                for _ in range(50):
                    s = socket.socket()
                    s.setblocking(False)
                    try:
                        await loop.sock_connect(s, ("127.0.0.1", self.port))
                    except OSError:
                        s.close()
                        continue
                    sockets.append(s)
                await phone.full_state()
                answered += 1
            self.assertEqual(answered, 20)
            for s in sockets:
                s.close()
            await phone.ws.send(b"N")
            await phone.full_state()
        run(steps())

    def test_lock_out_after_five_failures(self):
        async def steps():
            for attempt in range(5):
                phone = await Phone(self.port).open()
                await phone.hello(code="000000" if attempt % 2 else "999999")
                refused = await phone.control()
                self.assertIn(refused["reason"], ["wrong"])
            _, code = self.program.pair()
            phone = await Phone(self.port).open()
            await phone.hello(code=code)
            self.assertEqual(await phone.control(), {"type": "refused", "reason": "locked"})
        run(steps())


class WebPreviewTest(WebLinkTest):
    """A PDF deck of three slides, which has pictures from the start."""

    def setUp(self):
        self.program = Program(deck=("deck.pdf", 3))
        self.port = self.program.port

    def test_previews_follow_the_show(self):
        async def steps():
            phone, _ = await self.paired_phone()
            await phone.full_state()
            await phone.ws.send(json.dumps({"type": "width", "px": 300}))
            for which in ("current", "next"):
                self.assertEqual((await phone.preview(which, 0))[1], 0, "no show yet")
            await phone.ws.send(b"S")
            self.assertEqual((await phone.preview("current", 1))[1], 300)
            self.assertEqual((await phone.preview("next", 2))[1], 300)
            await phone.ws.send(b"N")
            self.assertEqual((await phone.preview("current", 2))[1], 300)
            self.assertEqual((await phone.preview("next", 3))[1], 300)
            await phone.ws.send(b"L")
            self.assertEqual((await phone.preview("current", 3))[1], 300)
            self.assertEqual((await phone.preview("next", 0))[1], 0, "a next after the last")
            # Beyond any phone: drawn at the widest the link allows.
            await phone.ws.send(json.dumps({"type": "width", "px": 50000}))
            self.assertEqual((await phone.preview("current", 3))[1], 2048)
            await phone.ws.send(b"E")
            self.assertEqual((await phone.preview("current", 0))[1], 0, "the show ended")
            await phone.full_state()
        run(steps())


def main():
    global HOST_PROGRAM, WRITE_DECK
    HOST_PROGRAM, WRITE_DECK = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2, warnings="ignore")


if __name__ == "__main__":
    main()
