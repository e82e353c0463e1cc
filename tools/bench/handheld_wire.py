"""The handheld's side of the link, for the benchmark: bytes out, frames in.

PC to handheld: frames of "ZEB", a type byte, a 16-bit big-endian length and
the payload (types 0 status word, 1 status text, 2 notes text, 3 capability
word, 4 key map). Handheld to PC: one byte per event.
"""

import os
import select
import socket
import time
import tty

STATUS_TEXT = 1
MAGIC = b"ZEB"


class FrameReader:
    """Frames out of a byte stream in any chunking."""

    def __init__(self):
        self._buffer = bytearray()

    def feed(self, data):
        self._buffer += data
        frames = []
        while True:
            start = self._buffer.find(MAGIC)
            if start < 0:
                del self._buffer[:max(0, len(self._buffer) - 2)]
                return frames
            if len(self._buffer) < start + 6:
                del self._buffer[:start]
                return frames
            kind = self._buffer[start + 3]
            length = (self._buffer[start + 4] << 8) | self._buffer[start + 5]
            end = start + 6 + length
            if len(self._buffer) < end:
                del self._buffer[:start]
                return frames
            frames.append((kind, bytes(self._buffer[start + 6:end])))
            del self._buffer[:end]


class Handheld:
    """One end of the link: a connected socket or a pseudo-terminal's master."""

    def __init__(self, fd, write, read, closer):
        self._fd = fd
        self._write = write
        self._read = read
        self._close = closer
        self._frames = FrameReader()
        self._pending = []
        self.received_bytes = 0

    @classmethod
    def tcp(cls, port, timeout_s=10.0):
        deadline = time.monotonic() + timeout_s
        while True:
            try:
                sock = socket.create_connection(("127.0.0.1", port), timeout=timeout_s)
                break
            except OSError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.05)
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        sock.setblocking(False)
        return cls(sock.fileno(), sock.send, lambda: sock.recv(65536), sock.close)

    @classmethod
    def pty(cls):
        """A pseudo-terminal pair; the program opens `device`."""
        master, slave = os.openpty()
        tty.setraw(slave)
        tty.setraw(master)
        os.set_blocking(master, False)
        device = os.ttyname(slave)

        def close():
            os.close(master)
            os.close(slave)

        link = cls(master, lambda data: os.write(master, data), lambda: os.read(master, 65536),
                   close)
        link.device = device
        return link

    def fileno(self):
        return self._fd

    def send(self, data):
        view = memoryview(data)
        while view:
            try:
                sent = self._write(view)
                view = view[sent:]
            except BlockingIOError:
                select.select([], [self._fd], [], 1.0)

    def drain(self):
        """Whatever is readable now, as frames kept for next_frame, each with
        the time its last byte was read."""
        while True:
            try:
                data = self._read()
            except (BlockingIOError, InterruptedError):
                return
            read_at = time.perf_counter()
            if not data:
                raise ConnectionError("the program closed the link")
            self.received_bytes += len(data)
            self._pending += [(kind, payload, read_at)
                              for kind, payload in self._frames.feed(data)]

    def next_frame(self, timeout_s):
        """(type, payload, time read) of the next frame; None after the timeout."""
        deadline = time.perf_counter() + timeout_s
        while not self._pending:
            left = deadline - time.perf_counter()
            if left <= 0:
                return None
            select.select([self._fd], [], [], left)
            self.drain()
        return self._pending.pop(0)

    def wait_for_read(self, kind, timeout_s=10.0):
        """(payload, time read) of the next frame of that type; None after
        the timeout."""
        deadline = time.perf_counter() + timeout_s
        while True:
            frame = self.next_frame(deadline - time.perf_counter())
            if frame is None:
                return None
            if frame[0] == kind:
                return frame[1], frame[2]

    def wait_for(self, kind, timeout_s=10.0):
        """The payload of the next frame of that type; None after the timeout."""
        frame = self.wait_for_read(kind, timeout_s)
        return frame[0] if frame is not None else None

    def discard(self):
        self.drain()
        self._pending.clear()

    def close(self):
        self._close()
