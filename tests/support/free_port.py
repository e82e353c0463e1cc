"""A free TCP port for the tests that start the program on one."""

import random
import socket


def free_port():
    """A port nothing listens on now, below the range outgoing connections
    take their own ports from: a port bind() chose is free again once
    closed, and any connection may take it before the program listens."""
    with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
        first = int(f.read().split()[0])
    for _ in range(100 if first > 11000 else 0):
        port = random.randrange(10000, first)
        with socket.socket() as s:
            try:
                s.bind(("", port))
                return port
            except OSError:
                pass
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]
