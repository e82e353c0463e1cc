#!/usr/bin/python3
"""The built program through the accessibility bus, as a screen reader or a
test driver reaches it: a virtual X display, a private session bus with its
accessibility bus and registry, and the program in a fresh home folder.

One test a process: the bus client binds to the bus of its process once.
Usage: desktop_bus_test.py PROGRAM TEST_NAME. Exit status 77: skipped."""

import configparser
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from free_port import free_port  # noqa: E402
import waits  # noqa: E402

# A bound for each wait, reached only when something is wrong: on a loaded
# machine the program and the accessibility bus take seconds to come up.
WAIT_S = 30
SKIP = 77
PROGRAM = None

BOXES = [
    # name, setting, tabs once it and the boxes before it are ticked
    ("MS Powerpoint", "ActiveApp0", 2),
    ("Windows Media Player", "ActiveApp1", 3),
    ("iTunes", "ActiveApp2", 4),
    ("Ignore Palm Disconnect", "IgnoreDisconnect", 4),
]


def wait_until(condition, timeout=WAIT_S):
    """The condition's value once it holds, or its last value after the time."""
    return waits.wait_until(condition, timeout)


class Session:
    """Xvfb, the session bus (which starts the accessibility bus and its
    registry on demand) and the program. Every process it starts is ended."""

    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="deskwand-a11y-")
        # The buses, the registry and the program all in the fresh home: the
        # accessibility bus's socket goes under the runtime folder (else under
        # the real home's cache, named after the display number, which another
        # session may have had before).
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        os.environ.update(HOME=self.home, XDG_RUNTIME_DIR=runtime,
                          XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                          XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                          XDG_DATA_HOME=os.path.join(self.home, ".local", "share"))
        self.processes = []
        self.files = []
        self.bus = None
        self.program = None
        self.display = self._start_display()
        self._start_bus()

    def _file(self, name):
        f = open(os.path.join(self.home, name), "w")
        self.files.append(f)
        return f

    def _start_display(self):
        ready_read, ready_write = os.pipe()
        errors = self._file("xvfb-errors.txt")
        # -noreset: else the server resets whenever its last client goes (the
        # bus client's and the bus launcher's look at the root window) and
        # drops a client that connects meanwhile, as the program does.
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(ready_write), "-screen", "0", "1024x768x24",
             "-nolisten", "tcp", "-noreset"], pass_fds=(ready_write,), stderr=errors)
        self.processes.append(server)
        os.close(ready_write)
        number = b""
        deadline = time.monotonic() + WAIT_S
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(ready_read, 16)
            if not chunk:
                break
            number += chunk
        os.close(ready_read)
        if not number.endswith(b"\n"):
            raise RuntimeError("Xvfb did not start")
        return ":" + number.decode().strip()

    def _start_bus(self):
        env = dict(os.environ, DISPLAY=self.display)
        # Its own process group, so that the buses and the registry it
        # starts end with it.
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=env,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, start_new_session=True)
        address = self.bus.stdout.readline().decode().strip()
        if not address:
            raise RuntimeError("the session bus did not start")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ["DISPLAY"] = self.display

    def settings_file(self):
        return os.path.join(self.home, ".config", "Deskwand", "Deskwand.conf")

    def settings(self):
        parser = configparser.ConfigParser()
        parser.optionxform = str
        parser.read(self.settings_file())
        return parser["Options"] if parser.has_section("Options") else {}

    def start_program(self, options=None, args=()):
        """The program with these settings (None: those it has), and options."""
        os.makedirs(os.path.dirname(self.settings_file()), exist_ok=True)
        if options is not None or not os.path.exists(self.settings_file()):
            with open(self.settings_file(), "w") as f:
                f.write("[Options]\n" + (options or ""))
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1")
        errors = self._file("deskwand-errors.txt")
        self.program = subprocess.Popen([PROGRAM, *args], env=env, stderr=errors)
        self.processes.append(self.program)

    def why(self):
        """What the program said, once it has ended."""
        if self.program is None or self.program.poll() is None:
            return ""
        for f in self.files:
            f.flush()
        with open(os.path.join(self.home, "deskwand-errors.txt")) as f:
            return "; it ended with %d: %s" % (self.program.returncode, f.read().strip())

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], check=True, timeout=WAIT_S,
                       env=dict(os.environ, DISPLAY=self.display), stdout=subprocess.DEVNULL)

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(WAIT_S)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        if self.bus is not None:
            try:
                os.killpg(self.bus.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                self.bus.wait(WAIT_S)
            except subprocess.TimeoutExpired:
                os.killpg(self.bus.pid, signal.SIGKILL)
                self.bus.wait()
            self.bus.stdout.close()
        for f in self.files:
            f.close()
        shutil.rmtree(self.home, ignore_errors=True)


class ProgramOnTheBus(unittest.TestCase):
    def setUp(self):
        self.session = Session()
        self.addCleanup(self.session.close)
        # Bound to the bus of the session just made.
        import pyatspi
        self.atspi = pyatspi

    # ---- finding and reading -------------------------------------------

    def application(self):
        pid = self.session.program.pid

        def found():
            for app in self.atspi.Registry.getDesktop(0):
                if app is not None and app.get_process_id() == pid and app.childCount > 0:
                    return app
            return None
        app = wait_until(found)
        self.assertIsNotNone(app, "the program did not appear on the bus" + self.session.why())
        return app

    def main_window(self):
        return self.application()[0]

    def find(self, name, role=None):
        """The control of that name (and role), once it is there."""
        def search():
            window = self.main_window()
            window.clear_cache()
            return self.atspi.findDescendant(
                window, lambda a: a.name == name and (role is None or a.getRole() == role))
        found = wait_until(search)
        self.assertIsNotNone(found, "no control named %r" % name)
        return found

    def has(self, accessible, state):
        accessible.clear_cache()
        return accessible.getState().contains(state)

    def title(self):
        window = self.main_window()
        window.clear_cache()
        return window.name

    def tab_names(self):
        bar = self.find("Setup", self.atspi.ROLE_PAGE_TAB_LIST)
        bar.clear_cache()
        return [t.name for t in bar if t is not None and t.getRole() == self.atspi.ROLE_PAGE_TAB]

    def act(self, accessible, action):
        actions = accessible.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        self.assertIn(action, names, accessible.name)
        actions.doAction(names.index(action))

    def settled(self, condition, what):
        self.assertTrue(wait_until(condition), what)
        time.sleep(0.3)  # a second change, if one were to come, comes now
        self.assertTrue(condition(), what + ", then changed again")

    def window_id(self):
        out = wait_until(lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(self.session.program.pid)],
            capture_output=True, text=True, env=dict(os.environ, DISPLAY=self.session.display),
            timeout=WAIT_S).stdout.split())
        self.assertTrue(out, "no window of the program")
        return out[-1]

    def exit_program(self):
        self.act(self.find("Exit", self.atspi.ROLE_PUSH_BUTTON), "Press")
        self.assertEqual(self.session.program.wait(WAIT_S), 0)

    # ---- the tests -----------------------------------------------------

    def test_setup_keyboard(self):
        """Tab and Space on each Setup check box in turn leave the focus
        where it was and tick the box once; a second round unticks them."""
        self.session.start_program()
        boxes = [self.find(name, self.atspi.ROLE_CHECK_BOX) for name, _, _ in BOXES]
        self.session.xdotool("windowfocus", "--sync", self.window_id())
        self.act(boxes[0], "SetFocus")
        for tick in (True, False):
            for i, (name, setting, tabs) in enumerate(BOXES):
                case = "%s %s" % (name, "ticked" if tick else "unticked")
                box = boxes[i]
                if i > 0:
                    self.session.xdotool("key", "Tab")
                self.settled(lambda: self.has(box, self.atspi.STATE_FOCUSED), case + ": focus")
                self.session.xdotool("key", "space")
                self.settled(lambda: self.has(box, self.atspi.STATE_CHECKED) == tick, case)
                self.assertTrue(self.has(box, self.atspi.STATE_FOCUSED), case + ": focus moved")
                self.assertEqual(self.session.settings().get(setting), "1" if tick else "0", case)
                expected = tabs if tick else (1 if setting == "IgnoreDisconnect" else 5 - tabs)
                self.assertEqual(len(self.tab_names()), expected, case)
            for _ in BOXES[1:]:
                self.session.xdotool("key", "shift+Tab")
        self.exit_program()

    def test_setup_toggle_action(self):
        """Each Setup check box toggled by its accessible action adds or
        removes its tab and stores its value at once."""
        self.session.start_program()
        expected_tabs = {"ActiveApp0": "PowerPoint", "ActiveApp1": "WMP", "ActiveApp2": "iTunes"}
        for name, setting, _ in BOXES:
            box = self.find(name, self.atspi.ROLE_CHECK_BOX)
            for tick in (True, False):
                case = "%s %s" % (name, "ticked" if tick else "unticked")
                self.act(box, "Toggle")
                self.settled(lambda: self.session.settings().get(setting) == ("1" if tick else "0"),
                             case + ": stored")
                self.assertEqual(self.has(box, self.atspi.STATE_CHECKED), tick, case)
                tab = expected_tabs.get(setting)
                self.assertEqual(self.tab_names(),
                                 ["Setup", tab] if tick and tab else ["Setup"], case)
        self.exit_program()

    def test_link_kind_choice(self):
        """A link kind chosen through the list's accessible entries shows the
        same port edit as one chosen with the mouse, and is the one stored."""
        self.session.start_program()
        combo = self.find("Serial Port:", self.atspi.ROLE_COMBO_BOX)
        serial = self.find("Serial Port", self.atspi.ROLE_TEXT)
        net = self.find("Net Port", self.atspi.ROLE_TEXT)

        def shows(kind):
            return (self.has(serial, self.atspi.STATE_SHOWING) == (kind == 0) and
                    self.has(net, self.atspi.STATE_SHOWING) == (kind == 1))

        def entry(index):
            combo.clear_cache()
            return combo[0][index]

        def by_accessible(index):
            self.act(entry(index), "Toggle")

        def by_mouse(index):
            x, y, w, h = combo.queryComponent().getExtents(self.atspi.DESKTOP_COORDS)
            self.session.xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
            self.assertTrue(wait_until(lambda: self.has(entry(index), self.atspi.STATE_SHOWING)))
            x, y, w, h = entry(index).queryComponent().getExtents(self.atspi.DESKTOP_COORDS)
            self.session.xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")

        self.session.xdotool("windowfocus", "--sync", self.window_id())
        for way, choose, index in (("accessible", by_accessible, 1), ("mouse", by_mouse, 0),
                                   ("mouse", by_mouse, 1), ("accessible", by_accessible, 0),
                                   ("accessible", by_accessible, 1)):
            case = "entry %d by %s" % (index, way)
            choose(index)
            self.settled(lambda: shows(index), case)
        self.exit_program()
        self.assertEqual(self.session.settings().get("IPSerial"), "1")

    def test_title(self):
        """The title before Connect, after it, with a handheld connected and
        after the handheld has closed its connection."""
        port = free_port()
        self.session.start_program("IPSerial=1\nIPPort=%d\n" % port)
        self.assertTrue(wait_until(lambda: self.title() == "Deskwand"), self.title())
        self.act(self.find("Connect", self.atspi.ROLE_PUSH_BUTTON), "Press")
        listening = "Deskwand - listening on port %d" % port
        self.assertTrue(wait_until(lambda: self.title() == listening), self.title())
        handheld = socket.create_connection(("127.0.0.1", port), timeout=WAIT_S)
        try:
            at = "Deskwand - handheld at 127.0.0.1"
            self.assertTrue(wait_until(lambda: self.title() == at), self.title())
        finally:
            handheld.close()
        self.assertTrue(wait_until(lambda: self.title() == "Deskwand - handheld left"),
                        self.title())
        self.exit_program()


def main():
    global PROGRAM
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    PROGRAM = sys.argv[1]
    needed = ["Xvfb", "xdotool", "dbus-daemon"]
    missing = [tool for tool in needed if shutil.which(tool) is None]
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi  # noqa: F401
    except (ImportError, ValueError):
        missing.append("python3-pyatspi")
    if missing:
        print("skipped: needs " + ", ".join(missing))
        return SKIP
    result = unittest.main(argv=[sys.argv[0], "ProgramOnTheBus." + sys.argv[2]], exit=False)
    return 0 if result.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
