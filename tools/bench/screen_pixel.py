"""One pixel of the X screen, read back from the server (GetImage on the
root window): what the display shows there now. Only libxcb, through ctypes."""

import ctypes
import ctypes.util
import struct


class _Cookie(ctypes.Structure):
    _fields_ = [("sequence", ctypes.c_uint)]


_Z_PIXMAP = 2


class ScreenPixel:
    def __init__(self):
        xcb = self._xcb = ctypes.CDLL(ctypes.util.find_library("xcb") or "libxcb.so.1")
        xcb.xcb_connect.restype = ctypes.c_void_p
        xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
        xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
        xcb.xcb_get_setup.restype = ctypes.c_void_p
        xcb.xcb_get_setup.argtypes = [ctypes.c_void_p]
        xcb.xcb_get_image.restype = _Cookie
        xcb.xcb_get_image.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32,
                                      ctypes.c_int16, ctypes.c_int16, ctypes.c_uint16,
                                      ctypes.c_uint16, ctypes.c_uint32]
        xcb.xcb_get_image_reply.restype = ctypes.c_void_p
        xcb.xcb_get_image_reply.argtypes = [ctypes.c_void_p, _Cookie, ctypes.c_void_p]
        xcb.xcb_get_image_data.restype = ctypes.c_void_p
        xcb.xcb_get_image_data.argtypes = [ctypes.c_void_p]
        xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
        libc = ctypes.CDLL(None)
        libc.free.argtypes = [ctypes.c_void_p]
        self._free = libc.free
        self._conn = xcb.xcb_connect(None, ctypes.byref(ctypes.c_int(0)))
        if not self._conn or xcb.xcb_connection_has_error(self._conn):
            raise RuntimeError("cannot connect to the X display")
        setup = xcb.xcb_get_setup(self._conn)
        vendor_len, = struct.unpack_from("<H", ctypes.string_at(setup, 40), 24)
        formats, = struct.unpack_from("<B", ctypes.string_at(setup, 40), 29)
        offset = 40 + ((vendor_len + 3) & ~3) + 8 * formats
        screen = ctypes.string_at(setup + offset, 24)
        self.root, = struct.unpack_from("<I", screen, 0)
        self.width, self.height = struct.unpack_from("<HH", screen, 20)

    def rgb(self, x, y):
        """0xRRGGBB at (x, y) of the screen."""
        cookie = self._xcb.xcb_get_image(self._conn, _Z_PIXMAP, self.root, x, y, 1, 1, 0xFFFFFFFF)
        reply = self._xcb.xcb_get_image_reply(self._conn, cookie, None)
        if not reply:
            raise RuntimeError("GetImage failed")
        try:
            blue, green, red = ctypes.string_at(self._xcb.xcb_get_image_data(reply), 3)
            return (red << 16) | (green << 8) | blue
        finally:
            self._free(reply)

    def close(self):
        self._xcb.xcb_disconnect(self._conn)
