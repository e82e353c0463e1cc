"""The phone's side of the web link, for the benchmark: a WebSocket client on
a blocking socket with python3-websockets' protocol objects (no event loop of
their own, so nothing but the protocol stands between the socket and the
clock), and an echo server built the same way that is the floor the link is
measured against.

A key goes as one binary message; the frames come back in binary messages,
which the Handheld of handheld_wire reads as the bytes of a TCP handheld.
"""

import json
import os
import select
import socket
import time

from websockets.client import ClientConnection
from websockets.frames import Opcode
from websockets.http11 import Request
from websockets.server import ServerConnection
from websockets.uri import parse_uri

from handheld_wire import Handheld


class PhoneSocket:
    """One WebSocket to ws://127.0.0.1:PORT/link with the page's Origin."""

    def __init__(self, port, timeout_s=10.0):
        deadline = time.monotonic() + timeout_s
        while True:
            try:
                self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout_s)
                break
            except OSError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.05)
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.protocol = ClientConnection(parse_uri(f"ws://127.0.0.1:{port}/link"),
                                         origin=f"http://127.0.0.1:{port}")
        self.protocol.send_request(self.protocol.connect())
        self._flush()
        self.texts = []
        self._binary = bytearray()
        self._wait_for(lambda: self.protocol.handshake_exc is not None or
                       self.protocol.state.name == "OPEN", timeout_s)
        if self.protocol.handshake_exc is not None:
            raise self.protocol.handshake_exc
        self.sock.setblocking(False)

    def _flush(self):
        for data in self.protocol.data_to_send():
            if data:
                self.sock.setblocking(True)
                self.sock.sendall(data)
                self.sock.setblocking(False)

    def _wait_for(self, done, timeout_s):
        deadline = time.monotonic() + timeout_s
        while not done():
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("the web link did not answer in time")
            select.select([self.sock], [], [], left)
            try:
                self.read()
            except BlockingIOError:
                pass

    def send_binary(self, data):
        self.protocol.send_binary(bytes(data))
        self._flush()
        return len(data)

    def send_text(self, text):
        self.protocol.send_text(text.encode())
        self._flush()

    def read(self):
        """The payloads of the binary messages that have come, as one piece
        of bytes; BlockingIOError when none has; b"" once the link closed."""
        data = self.sock.recv(65536)
        if not data:
            self.protocol.receive_eof()
            return b""
        self.protocol.receive_data(data)
        for event in self.protocol.events_received():
            if getattr(event, "opcode", None) == Opcode.BINARY or (
                    getattr(event, "opcode", None) == Opcode.CONT):
                self._binary += event.data
            elif getattr(event, "opcode", None) == Opcode.TEXT:
                self.texts.append(json.loads(event.data))
        self._flush()  # pongs
        if not self._binary:
            raise BlockingIOError
        got, self._binary = bytes(self._binary), bytearray()
        return got

    def control(self, timeout_s=10.0):
        """The next JSON message of the link."""
        self._wait_for(lambda: self.texts, timeout_s)
        return self.texts.pop(0)

    def close(self):
        self.sock.close()


def web_handheld(port, first_message, timeout_s=10.0):
    """A phone paired with the answer (secret, code or token) and admitted:
    a Handheld whose bytes go as binary messages. Also returns the token the
    link gave, if any."""
    phone = PhoneSocket(port, timeout_s)
    phone.send_text(json.dumps(first_message))
    token = None
    while True:
        message = phone.control(timeout_s)
        if message["type"] == "admitted":
            token = message.get("token")
            break
        if message["type"] != "asking":
            raise RuntimeError(f"the web link refused the phone: {message}")
    link = Handheld(phone.sock.fileno(), phone.send_binary, phone.read, phone.close)
    link.phone = phone
    return link, token


def echo_floor():
    """A WebSocket echo server on 127.0.0.1 in a process of its own, built
    as the phone is: every binary message goes back as it came. Returns
    (port, pid)."""
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    port = server.getsockname()[1]
    child = os.fork()
    if child != 0:
        server.close()
        return port, child
    try:
        peer, _ = server.accept()
        peer.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        protocol = ServerConnection()
        while True:
            data = peer.recv(65536)
            if not data:
                break
            protocol.receive_data(data)
            for event in protocol.events_received():
                if isinstance(event, Request):
                    protocol.send_response(protocol.accept(event))
                elif event.opcode == Opcode.BINARY:
                    protocol.send_binary(event.data)
                elif event.opcode == Opcode.TEXT:
                    protocol.send_text(json.dumps({"type": "admitted"}).encode())
            for out in protocol.data_to_send():
                if out:
                    peer.sendall(out)
    finally:
        os._exit(0)
