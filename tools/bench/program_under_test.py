"""The built deskwand in a fresh home on the current X display, driven the
way a user drives it: the PowerPoint tab, Open File... with the deck, and
Connect, by keyboard and mouse through xdotool; and its web test build,
which answers the phone's question itself."""

import os
import queue
import re
import shutil
import subprocess
import threading
import time


def xdotool(*args, check=True):
    result = subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=20)
    if check and result.returncode != 0:
        raise RuntimeError("xdotool " + " ".join(args) + ": " + result.stderr.strip())
    return result.stdout


def find_window(pattern, timeout_s=10.0, exclude=()):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        out = xdotool("search", "--onlyvisible", "--name", pattern, check=False)
        for word in out.split():
            if word not in exclude:
                return word
        time.sleep(0.05)
    raise RuntimeError("no window named " + pattern)


def thread_cpu(pid):
    """CPU seconds of each live thread of a process, to the nanosecond (the
    scheduler's own account; the clock-tick figures are 10 ms coarse)."""
    times = {}
    task_dir = f"/proc/{pid}/task"
    for task in os.listdir(task_dir):
        try:
            with open(os.path.join(task_dir, task, "schedstat")) as stat:
                times[task] = int(stat.read().split()[0]) / 1e9
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended meanwhile
    return times


def cpu_between(before, after):
    """CPU seconds spent between two thread_cpu() readings; a thread that
    ended between them (an idle pool thread expiring) counts nothing."""
    return sum(t - before.get(task, 0.0) for task, t in after.items())


class ProgramUnderTest:
    # Dialog units of the main window (236 x 140) and the points to click:
    # the middle of Connect (123, 7, 50 x 14), and the PowerPoint page's
    # Open File... (the page sits in the tab control at 7, 22 with its own
    # origin at 1, 15).
    WIDTH_DU, HEIGHT_DU = 236, 140
    CONNECT = (123 + 25, 7 + 7)
    OPEN_FILE = (7 + 1 + 84 + 25, 22 + 15 + 19 + 12)

    def __init__(self, program, home, settings):
        self.home = home
        config = os.path.join(home, ".config", "Deskwand")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "Deskwand.conf"), "w") as out:
            out.write("[Options]\n" + "".join(f"{k}={v}\n" for k, v in settings.items()))
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   QT_QPA_PLATFORM="xcb")
        self._errors = open(os.path.join(home, "deskwand-errors.txt"), "w")
        self.process = subprocess.Popen([program], env=env, stdout=self._errors,
                                        stderr=self._errors)
        self.pid = self.process.pid
        self.main_window = find_window("^Deskwand$", timeout_s=20)
        geometry = xdotool("getwindowgeometry", "--shell", self.main_window)
        values = dict(line.split("=", 1) for line in geometry.split())
        self._width, self._height = int(values["WIDTH"]), int(values["HEIGHT"])

    def _click(self, point):
        x = point[0] * self._width // self.WIDTH_DU
        y = point[1] * self._height // self.HEIGHT_DU
        xdotool("mousemove", "--window", self.main_window, str(x), str(y), "click", "1")

    def open_deck(self, path):
        """The PowerPoint tab, Open File..., the deck's path typed, Enter."""
        xdotool("windowfocus", "--sync", self.main_window, "key", "--clearmodifiers", "ctrl+Tab")
        time.sleep(0.3)
        self._click(self.OPEN_FILE)
        dialog = find_window(".", exclude=(self.main_window,))
        time.sleep(0.5)
        xdotool("windowfocus", "--sync", dialog)
        xdotool("type", "--delay", "2", path)
        xdotool("key", "Return")
        time.sleep(0.5)

    def connect(self):
        xdotool("windowfocus", "--sync", self.main_window)
        self._click(self.CONNECT)

    def show_window(self, timeout_s=10.0):
        """The full-screen show window (its name is the slide's title)."""
        deadline = time.monotonic() + timeout_s
        while time.monotonic() < deadline:
            out = xdotool("search", "--onlyvisible", "--class", "deskwand", check=False)
            for window in out.split():
                if window == self.main_window:
                    continue
                values = dict(line.split("=", 1) for line in
                              xdotool("getwindowgeometry", "--shell", window).split())
                if int(values["WIDTH"]) >= 640 and int(values["HEIGHT"]) >= 480:
                    return int(window)
            time.sleep(0.05)
        raise RuntimeError("no show window")

    def rss_kib(self):
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._errors.close()

    @staticmethod
    def tools_missing():
        return [tool for tool in ("xdotool",) if shutil.which(tool) is None]


class WebTestHost:
    """The built deskwand-webtest (the program with its question answered
    Yes) on the web link at port, with the deck open, on the current X
    display. Its printed lines are read as they come; `secret` is the first
    pair's."""

    def __init__(self, program, home, port, deck, timeout_s=20.0):
        config = os.path.join(home, ".config")
        os.makedirs(os.path.join(config, "Deskwand"), exist_ok=True)
        with open(os.path.join(config, "Deskwand", "Deskwand.conf"), "w") as out:
            out.write("[Options]\nActiveApp0=1\n")
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=home,
                   QT_QPA_PLATFORM="xcb", DESKWAND_TEST_ANSWER="yes", DESKWAND_SILENT_AUDIO="1")
        self._errors = open(os.path.join(home, "deskwand-webtest-errors.txt"), "w")
        self.process = subprocess.Popen([program, "--web-port", str(port), "--open", deck],
                                        env=env, stdout=subprocess.PIPE, stderr=self._errors,
                                        text=True)
        self.pid = self.process.pid
        self.port = port
        self._lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.secret = None
        deadline = time.monotonic() + timeout_s
        while self.secret is None:
            try:
                line = self._lines.get(timeout=max(0.01, deadline - time.monotonic()))
            except queue.Empty:
                raise RuntimeError("deskwand-webtest printed no pairing address") from None
            match = re.match(r"pairing: http://[0-9.]+:\d+/#pair=([A-Za-z0-9_-]+) ", line)
            if match:
                self.secret = match.group(1)

    def _read(self):
        # Drained all along, so that the program never waits on a full pipe.
        for line in self.process.stdout:
            self._lines.put(line)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._errors.close()
