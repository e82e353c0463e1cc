"""Bounded waits of the tests that drive the program from Python."""

import queue
import threading
import time


def wait_until(condition, timeout):
    """The condition's value once it holds, or its last value after the time."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.05)


class PrintedLines:
    """What a program prints as "kind: text" lines, read on a thread of its
    own, so that a test waits for a line with a bound."""

    def __init__(self, out, timeout):
        self.timeout = timeout
        self.lines = queue.Queue()
        self.seen = []
        threading.Thread(target=self._read, args=(out,), daemon=True).start()

    def _read(self, out):
        for line in out:
            self.lines.put(line.rstrip("\n"))

    def next(self, kind, pattern=""):
        """The next line of that kind (containing pattern), within the bound."""
        for i, line in enumerate(self.seen):
            if line.startswith(kind + ": ") and pattern in line:
                del self.seen[i]
                return line[len(kind) + 2:]
        end = time.monotonic() + self.timeout
        while time.monotonic() < end:
            try:
                line = self.lines.get(timeout=0.1)
            except queue.Empty:
                continue
            if line.startswith(kind + ": ") and pattern in line:
                return line[len(kind) + 2:]
            self.seen.append(line)
        raise AssertionError("no %s line with %r; had %r" % (kind, pattern, self.seen))

    def newest(self, kind):
        """The last line of that kind printed until the program is quiet for
        0.2 s, or None."""
        newest = None
        while True:
            try:
                line = self.lines.get(timeout=0.2)
            except queue.Empty:
                return newest
            if line.startswith(kind + ": "):
                newest = line[len(kind) + 2:]
            else:
                self.seen.append(line)
