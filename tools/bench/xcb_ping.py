"""The window manager's ping, sent to a window of the program under test.

A window that takes part in _NET_WM_PING answers a WM_PROTOCOLS client
message by sending it back to the root window. The client library answers
it from its event loop, so the time from the ping to the answer is how long
the program's user-interface thread takes to get back to its events: the
measure a window manager uses to call a window "not responding".

Only libxcb, through ctypes: no package beyond the system's.
"""

import ctypes
import ctypes.util
import os
import select
import struct
import time

_CLIENT_MESSAGE = 33
_EVENT_MASK_STRUCTURE_NOTIFY = 0x20000
_EVENT_MASK_SUBSTRUCTURE_NOTIFY = 0x80000
_CW_EVENT_MASK = 0x800


class _Cookie(ctypes.Structure):
    _fields_ = [("sequence", ctypes.c_uint)]


class XcbPing:
    def __init__(self, display=None):
        path = ctypes.util.find_library("xcb") or "libxcb.so.1"
        self._xcb = xcb = ctypes.CDLL(path)
        xcb.xcb_connect.restype = ctypes.c_void_p
        xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
        xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
        xcb.xcb_get_setup.restype = ctypes.c_void_p
        xcb.xcb_get_setup.argtypes = [ctypes.c_void_p]
        xcb.xcb_get_file_descriptor.argtypes = [ctypes.c_void_p]
        xcb.xcb_intern_atom.restype = _Cookie
        xcb.xcb_intern_atom.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint16,
                                        ctypes.c_char_p]
        xcb.xcb_intern_atom_reply.restype = ctypes.c_void_p
        xcb.xcb_intern_atom_reply.argtypes = [ctypes.c_void_p, _Cookie, ctypes.c_void_p]
        xcb.xcb_change_window_attributes.restype = _Cookie
        xcb.xcb_change_window_attributes.argtypes = [ctypes.c_void_p, ctypes.c_uint32,
                                                     ctypes.c_uint32,
                                                     ctypes.POINTER(ctypes.c_uint32)]
        xcb.xcb_send_event.restype = _Cookie
        xcb.xcb_send_event.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32,
                                       ctypes.c_uint32, ctypes.c_char_p]
        xcb.xcb_flush.argtypes = [ctypes.c_void_p]
        xcb.xcb_poll_for_event.restype = ctypes.c_void_p
        xcb.xcb_poll_for_event.argtypes = [ctypes.c_void_p]
        xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
        libc = ctypes.CDLL(None)
        libc.free.argtypes = [ctypes.c_void_p]
        self._free = libc.free

        screen = ctypes.c_int(0)
        name = display.encode() if display else None
        self._conn = xcb.xcb_connect(name, ctypes.byref(screen))
        if not self._conn or xcb.xcb_connection_has_error(self._conn):
            raise RuntimeError("cannot connect to the X display")
        self._root = self._first_root()
        self._protocols = self._atom(b"WM_PROTOCOLS")
        self._ping = self._atom(b"_NET_WM_PING")
        # Answers go to the root window for structure or substructure
        # listeners (the window manager redirects; anyone may listen).
        mask = (ctypes.c_uint32 * 1)(_EVENT_MASK_STRUCTURE_NOTIFY | _EVENT_MASK_SUBSTRUCTURE_NOTIFY)
        xcb.xcb_change_window_attributes(self._conn, self._root, _CW_EVENT_MASK, mask)
        xcb.xcb_flush(self._conn)
        self._fd = xcb.xcb_get_file_descriptor(self._conn)
        self._stamp = 1

    def _first_root(self):
        # xcb_setup_t is 40 bytes of fixed fields, the vendor string padded
        # to 4, then the pixmap formats (8 bytes each), then the screens; the
        # first field of a screen is its root window.
        setup = ctypes.string_at(self._xcb.xcb_get_setup(self._conn), 40)
        vendor_len, = struct.unpack_from("<H", setup, 24)
        formats = setup[29]
        offset = 40 + ((vendor_len + 3) & ~3) + 8 * formats
        base = self._xcb.xcb_get_setup(self._conn)
        return struct.unpack("<I", ctypes.string_at(base + offset, 4))[0]

    def _atom(self, name):
        cookie = self._xcb.xcb_intern_atom(self._conn, 0, len(name), name)
        reply = self._xcb.xcb_intern_atom_reply(self._conn, cookie, None)
        if not reply:
            raise RuntimeError("cannot intern " + name.decode())
        atom = struct.unpack_from("<I", ctypes.string_at(reply, 12), 8)[0]
        self._free(reply)
        return atom

    def ping(self, window, timeout_s=10.0):
        """Seconds until the window answers, or None when it does not in time."""
        stamp = self._stamp
        self._stamp += 1
        event = struct.pack("<BBHII5I", _CLIENT_MESSAGE, 32, 0, window, self._protocols,
                            self._ping, stamp, window, 0, 0)
        start = time.perf_counter()
        self._xcb.xcb_send_event(self._conn, 0, window, 0, event)
        self._xcb.xcb_flush(self._conn)
        deadline = start + timeout_s
        while True:
            while True:
                raw = self._xcb.xcb_poll_for_event(self._conn)
                if not raw:
                    break
                data = ctypes.string_at(raw, 32)
                self._free(raw)
                kind = data[0] & 0x7F
                if kind == _CLIENT_MESSAGE:
                    _, _, _, _, atom, what, got = struct.unpack_from("<BBHIIII", data)
                    if atom == self._protocols and what == self._ping and got == stamp:
                        return time.perf_counter() - start
            left = deadline - time.perf_counter()
            if left <= 0:
                return None
            select.select([self._fd], [], [], left)

    def send(self, window):
        """Sends a ping without waiting; its stamp, which answers() names."""
        stamp = self._stamp
        self._stamp += 1
        event = struct.pack("<BBHII5I", _CLIENT_MESSAGE, 32, 0, window, self._protocols,
                            self._ping, stamp, window, 0, 0)
        self._xcb.xcb_send_event(self._conn, 0, window, 0, event)
        self._xcb.xcb_flush(self._conn)
        return stamp

    def answers(self, timeout_s):
        """The stamps answered within timeout_s (at least one when any came),
        each with the time it was seen."""
        got = []
        deadline = time.perf_counter() + timeout_s
        while True:
            while True:
                raw = self._xcb.xcb_poll_for_event(self._conn)
                if not raw:
                    break
                data = ctypes.string_at(raw, 32)
                self._free(raw)
                if data[0] & 0x7F == _CLIENT_MESSAGE:
                    _, _, _, _, atom, what, stamp = struct.unpack_from("<BBHIIII", data)
                    if atom == self._protocols and what == self._ping:
                        got.append((stamp, time.perf_counter()))
            left = deadline - time.perf_counter()
            if got or left <= 0:
                return got
            select.select([self._fd], [], [], left)

    def close(self):
        if self._conn:
            self._xcb.xcb_disconnect(self._conn)
            self._conn = None
