#!/usr/bin/python3
"""The phone page in a real headless Chromium at a phone's size, against the
program under a virtual X display with a private session bus and a fresh home
folder: paired from the pairing address, the PC's question answered Yes, a
show driven from the page, the program's tabs switched on the accessibility
bus. PROGRAM is the test host deskwand-webtest: the program with its question
answered and its pairing address printed.

Usage: phone_page_test.py PROGRAM TEST_NAME   (exit status 77: skipped)
       phone_page_test.py PROGRAM screenshots FOLDER
       phone_page_test.py PROGRAM measure [LOADS]"""

import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import time
import unittest
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "accessibility"))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "bench"))

import deck  # noqa: E402
import slide_decks  # noqa: E402
import desktop_bus_test as bus  # noqa: E402
from phone_browser import Phone, why_no_browser, wait_until  # noqa: E402
from waits import PrintedLines  # noqa: E402

SKIP = 77
WAIT_S = 15
SLIDES = 4


def notes_of(n):
    """Slide 2's notes need three pieces of 500 bytes; the others fit one.
    Non-ASCII characters check the page's decoding of the handheld's text."""
    if n == 2:
        return "".join("%04d caf\u00e9 \u20ac; " % i for i in range(110))[:1234] + "[end]"
    return "Notes for slide %d: na\u00efve \u2013 r\u00e9sum\u00e9" % n


def write_song(path, seconds):
    """Silence as a WAV file; the library names the track after the file."""
    with wave.open(path, "wb") as song:
        song.setnchannels(1)
        song.setsampwidth(1)
        song.setframerate(8000)
        song.writeframes(b"\x80" * (8000 * seconds))


def title_of(n):
    return "Slide %d" % n


# What the slides page's buttons show for each state of a show, as its status
# words say: the start place's label and which buttons can be pressed.
SLIDE_STATES = {
    "ready": ("Start", {"bstart"}),
    "first slide": ("Pause", {"bstart", "bclose", "bfwd", "blast"}),
    "middle slide": ("Pause", {"bstart", "bclose", "bfwd", "blast", "bback", "bfirst"}),
    "paused at a middle slide": ("Restart", {"bstart", "bclose", "bfwd", "blast", "bback", "bfirst"}),
    "last slide": ("Pause", {"bstart", "bclose", "bfwd", "blast", "bback", "bfirst"}),
}
PAD = ["bstart", "bclose", "bback", "bfwd", "bfirst", "blast", "bdown", "bup"]
# The status and capability word bit of each pad button but the start place.
PAD_BITS = {"bclose": 2, "bfirst": 5, "blast": 6, "bfwd": 7, "bback": 8, "bup": 9, "bdown": 10}


def expected_pad(caps, word):
    """The pad as a handheld draws it from these two words: label, enabled."""
    out = {}
    if word >> 4 & 1:
        start = ("Restart", True, 4)
    elif word >> 3 & 1:
        start = ("Pause", True, 3)
    else:
        start = ("Start", bool(word >> 1 & 1), 1)
    if caps >> start[2] & 1:
        out["bstart"] = (start[0], start[1])
    for name, b in PAD_BITS.items():
        if caps >> b & 1:
            out[name] = (None, bool(word >> b & 1))
    return out


class Desk:
    """The program as the test host runs it (its "Allow this phone?" answered
    Yes, its pairing address printed) on the session's display, with the web
    link connected, a four-slide deck open on the PowerPoint page and music
    for the two player pages."""

    def __init__(self, session, pdf=False):
        self.session = session
        self.port = bus.free_port()
        if pdf:
            # Pages filled with colours in turn, its notes beside it.
            self.deck = os.path.join(session.home, "talk.pdf")
            slide_decks.write_colour_pdf(self.deck, SLIDES)
            with open(os.path.join(session.home, "talk.pdfpc"), "w") as f:
                json.dump({"pdfpcFormat": 2, "pages": [
                    {"idx": n - 1, "label": str(n), "overlay": 0, "note": notes_of(n)}
                    for n in (1, 3)]}, f)
        else:
            self.deck = os.path.join(session.home, "talk.pptx")
            deck.write_deck(self.deck, SLIDES, notes_of)
        self.config = os.path.join(session.home, ".config")
        os.makedirs(os.path.join(self.config, "Deskwand"), exist_ok=True)
        with open(os.path.join(self.config, "Deskwand", "Deskwand.conf"), "w") as f:
            f.write("[Options]\nActiveApp0=1\nActiveApp1=1\nActiveApp2=1\n"
                    "JukeboxPlayer=builtin\n")
        # Music for the two player pages, played into no sound card.
        music = os.path.join(session.home, "Music")
        os.makedirs(music)
        for name in ("Morning Light.wav", "Second Song.wav"):
            write_song(os.path.join(music, name), 60)
        with open(os.path.join(music, "Evening.m3u"), "w") as f:
            f.write("Morning Light.wav\nSecond Song.wav\n")
        with open(os.path.join(self.config, "user-dirs.dirs"), "w") as f:
            f.write('XDG_MUSIC_DIR="%s"\n' % music)
        self.printed = None
        self.program = None
        import pyatspi
        self.atspi = pyatspi

    def start(self):
        env = dict(os.environ, HOME=self.session.home, XDG_CONFIG_HOME=self.config,
                   QT_QPA_PLATFORM="xcb", QT_NO_GLIB="1",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                   DESKWAND_TEST_ANSWER="yes", DESKWAND_SILENT_AUDIO="1")
        self.program = subprocess.Popen(
            [bus.PROGRAM, "--web-port", str(self.port), "--open", self.deck], env=env,
            stdout=subprocess.PIPE, stderr=self.session._file("deskwand-errors.txt"), text=True)
        self.session.processes.append(self.program)
        self.printed = PrintedLines(self.program.stdout, WAIT_S)

    def line(self, kind, pattern=""):
        """The next line the program printed of that kind (with pattern in it)."""
        return self.printed.next(kind, pattern)

    def stop(self):
        self.program.terminate()
        self.program.wait(WAIT_S)

    def pairing_address(self):
        """The pairing address, its host made 127.0.0.1, port and fragment kept."""
        address = self.line("pairing").split(" ")[0]
        return re.sub(r"^http://[^/:]+", "http://127.0.0.1", address)

    def answered(self):
        """The question the PC asked (and the test host answered Yes)."""
        return self.line("question", "Allow this phone?")

    def _application(self):
        pid = self.program.pid
        for app in self.atspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid and app.childCount > 0:
                return app
        return None

    def _find(self, match):
        app = self._application()
        if app is None:
            return None
        for window in app:
            if window is None:
                continue
            window.clear_cache()
            found = self.atspi.findDescendant(window, match) if not match(window) else window
            if found is not None:
                return found
        return None

    def choose_playlist(self, name):
        """The playlist chosen in the shown page's list, as a user picks it."""
        def entry():
            lists = []
            app = self._application()
            for window in app or []:
                window.clear_cache()
                lists += self.atspi.findAllDescendants(window, lambda a: (
                    a.getRole() == self.atspi.ROLE_COMBO_BOX and a.name == "Playlist" and
                    a.getState().contains(self.atspi.STATE_SHOWING)))
            for box in lists:
                found = self.atspi.findDescendant(box, lambda a: a.name == name and a.getRole() ==
                                                  self.atspi.ROLE_LIST_ITEM)
                if found is not None:
                    return found
            return None
        item = wait_until(entry, WAIT_S)
        if item is None:
            raise AssertionError("no playlist " + name + " on the shown page")
        self._act(item, ("Toggle", "Press", "Click"))

    def _act(self, accessible, wanted):
        actions = accessible.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        for action in wanted:
            if action in names:
                actions.doAction(names.index(action))
                return
        raise AssertionError("%s offers none of %s, only %s" % (accessible.name, wanted, names))

    def show_tab(self, name):
        tab = wait_until(lambda: self._find(
            lambda a: a.name == name and a.getRole() == self.atspi.ROLE_PAGE_TAB), WAIT_S)
        if tab is None:
            raise AssertionError("no tab " + name)
        self._act(tab, ("Switch", "Press", "Toggle", "Click"))


class PhonePage(unittest.TestCase):
    SIZE = "390x844"
    PLAIN_HTTP = False

    def setUp(self):
        self.session = bus.Session()
        self.addCleanup(self.session.close)
        # The previews' test has a PDF deck: pictures from the start.
        self.desk = Desk(self.session, pdf=self._testMethodName == "test_next_slide_below_the_notes")
        self.desk.start()
        self.phone = Phone(self.SIZE, plain_http=self.PLAIN_HTTP)
        self.addCleanup(self.phone.close)

    # ---- helpers ---------------------------------------------------------

    def until(self, condition, what, timeout=WAIT_S):
        value = wait_until(condition, timeout)
        self.assertTrue(value, "waited %d s for %s" % (timeout, what))
        return value

    def status(self):
        return self.phone.text("status")

    def until_status(self, text):
        self.until(lambda: self.status() == text,
                   "the status text %r (it is %r)" % (text, self.status()))

    def pair(self):
        address = self.desk.pairing_address()
        self.phone.open(address)
        self.assertNotIn("#", self.phone.js("return location.href"),
                         "the secret left in the address bar")
        self.assertTrue(self.desk.answered().startswith("Allow this phone?"))
        self.until(lambda: self.phone.text("conn") == "Connected", "the page connected")
        texts = [json.loads(t)["type"] for t in self.phone.js("return window.__texts")]
        self.assertEqual(texts[:2], ["asking", "admitted"])
        self.assertEqual(set(texts[2:]) - {"preview"}, set(), "after admission: previews only")
        self.assertTrue(self.phone.js("return !!localStorage.getItem('deskwand.token')"),
                        "no token kept")

    def buttons(self):
        """Each shown pad button: (label, enabled), by id."""
        return self.phone.js("""
            const out = {};
            for (const id of arguments[0]) {
              const b = document.getElementById(id);
              if (b && !b.hidden) out[id] = [b.firstChild.textContent, !b.disabled,
                                             b.getAttribute('aria-label')];
            }
            return out;""", PAD)

    def check_state(self, state):
        start, enabled = SLIDE_STATES[state]
        def drawn():
            shown = self.buttons()
            return (shown.get("bstart", [""])[0] == start and
                    {i for i, (_, on, _) in shown.items() if on} == enabled)
        self.until(drawn, "%s: %s and %s enabled, drawn %r" % (state, start, sorted(enabled),
                                                                self.buttons()))
        shown = self.buttons()
        self.assertEqual(set(shown), set(PAD) - {"bup", "bdown"}, state + ": no volume on slides")
        self.check_against_words(state)

    def check_against_words(self, what):
        """The pad against the last capability and status words received."""
        def drawn():
            caps, word = self.phone.last_word(3), self.phone.last_word(0)
            if caps is None or word is None:
                return None
            want = expected_pad(caps, word)
            shown = self.buttons()
            same = set(want) == set(shown) and all(
                shown[i][1] == on and (label is None or shown[i][0] == label)
                for i, (label, on) in want.items())
            return (caps, word, want, shown) if same else None
        self.until(drawn, what + ": the pad as the last words say")
        for i, (_, _, label) in self.buttons().items():
            self.assertTrue(label, what + ": " + i + " has no accessible name")

    def press(self, element_id, code, then_status):
        before = len(self.phone.sent())
        vibrations = len(self.phone.js("return window.__vibrations"))
        self.phone.click(element_id)
        self.until_status(then_status)
        self.assertEqual(self.presses(before), code, element_id + " sent")
        self.assertGreater(len(self.phone.js("return window.__vibrations")), vibrations,
                           element_id + ": no vibration on an accepted press")

    def presses(self, since):
        """The codes sent since then, less the notes requests the page makes
        by itself when a slide changes."""
        return re.sub("[TU]", "", self.phone.sent_codes(since))

    def clock_ms(self):
        return int(self.phone.js("return document.getElementById('clock').dataset.ms"))

    def clock_settles(self):
        """The clock's value once two of its ticks have shown the same value."""
        last = [None]
        def same():
            now = self.phone.js("return document.getElementById('clock').textContent")
            ms = self.clock_ms()
            if last[0] is not None and last[0] == ms:
                return (now, ms)
            last[0] = ms
            time.sleep(0.3)
            return None
        return self.until(same, "the clock to stand")

    def check_layout(self):
        width = self.phone.js("return innerWidth")
        self.assertLessEqual(self.phone.js("return document.documentElement.scrollWidth"), width,
                             "the page is wider than the phone")
        small = self.phone.js("""
            return [...document.querySelectorAll('button')].filter(b => b.offsetParent)
              .map(b => [b.id || b.textContent, b.getBoundingClientRect()])
              .filter(([, r]) => r.width < 48 || r.height < 48).map(([n]) => n);""")
        self.assertEqual(small, [], "buttons under 48 CSS pixels")

    # ---- the tests -------------------------------------------------------

    def test_slides(self):
        """The slides page drawn state by state as the status words say,
        every pad button's code reaching the show, the start place sending
        "W" and "R" of its own accord, notes of three pieces read in full,
        the clock with the show, the key map and the clicker view."""
        self.pair()
        self.until_status("Ready")
        self.check_state("ready")
        self.check_layout()
        self.assertEqual(self.phone.text("notes"), "")

        # A target of 3 s: under 2 minutes left at once, past it 3 s later.
        self.phone.el("target").send_keys("0.05")
        self.phone.js("document.activeElement.blur()")
        self.press("bstart", "S", "Slide 1/%d - %s" % (SLIDES, title_of(1)))
        self.check_state("first slide")
        self.until(lambda: "amber" in self.phone.el("clock").get_attribute("class"), "amber")
        self.until(lambda: "red" in self.phone.el("clock").get_attribute("class"), "red")
        vibrations = self.phone.js("return window.__vibrations")
        self.assertIn([200, 100, 200], vibrations, "no vibration at amber")
        self.assertIn([200, 100, 200, 100, 200], vibrations, "no vibration at red")
        self.assertIn("stays on" if not self.PLAIN_HTTP else "silent video",
                      self.phone.text("wakeHint"))
        self.until(lambda: self.phone.text("notes") == notes_of(1), "slide 1's notes")
        self.until(lambda: self.clock_ms() > 0, "the clock to run")

        self.press("bstart", "W", "Slide 1/%d - Pause" % SLIDES)
        paused_at = self.clock_settles()
        self.press("bstart", "R", "Slide 1/%d - %s" % (SLIDES, title_of(1)))
        self.until(lambda: self.clock_ms() > paused_at[1], "the clock to run again")

        before = len(self.phone.sent())
        self.press("bfwd", "N", "Slide 2/%d - %s" % (SLIDES, title_of(2)))
        self.check_state("middle slide")
        self.until(lambda: self.phone.text("notes") == notes_of(2),
                   "slide 2's notes in full, read %d of %d characters" % (
                       len(self.phone.text("notes")), len(notes_of(2))))
        self.assertEqual(self.phone.sent_codes(before), "NTUU", "one piece asked for, then two more")

        # The key map: Right is "N", PgUp is "P", Enter is "S", which the page
        # sends as the start place's own code.
        keys = __import__("selenium.webdriver.common.keys", fromlist=["Keys"]).Keys
        self.phone.key(keys.ARROW_RIGHT)
        self.until_status("Slide 3/%d - %s" % (SLIDES, title_of(3)))
        self.phone.key(keys.PAGE_UP)
        self.until_status("Slide 2/%d - %s" % (SLIDES, title_of(2)))
        before = len(self.phone.sent())
        self.phone.key(keys.ENTER)
        self.until_status("Slide 2/%d - Pause" % SLIDES)
        self.assertEqual(self.presses(before), "W")
        self.check_state("paused at a middle slide")
        self.phone.key(keys.SPACE)
        self.until_status("Slide 2/%d - %s" % (SLIDES, title_of(2)))

        # The clicker view: two halves that fill the screen.
        self.phone.click("clickerOpen")
        halves = self.phone.js("""
            const r = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
            return [r('cprev'), r('cnext'), innerWidth, innerHeight];""")
        prev, nxt, width, height = halves
        for half in (prev, nxt):
            self.assertGreaterEqual(half["width"] * half["height"], 0.4 * width * height, halves)
        self.assertLessEqual(prev["bottom"], nxt["top"] + 1, "previous above next")
        self.press("cnext", "N", "Slide 3/%d - %s" % (SLIDES, title_of(3)))
        self.press("cprev", "P", "Slide 2/%d - %s" % (SLIDES, title_of(2)))
        self.phone.click("cexit")

        self.press("blast", "L", "Slide %d/%d - %s" % (SLIDES, SLIDES, title_of(SLIDES)))
        self.check_state("last slide")
        self.press("bback", "P", "Slide 3/%d - %s" % (SLIDES, title_of(3)))
        self.press("bfirst", "F", "Slide 1/%d - %s" % (SLIDES, title_of(1)))
        ran = self.clock_ms()
        self.press("bclose", "E", "Ready")
        self.check_state("ready")
        self.assertGreaterEqual(self.clock_settles()[1], ran, "the clock went back at Close")
        self.press("bstart", "S", "Slide 1/%d - %s" % (SLIDES, title_of(1)))
        self.assertLess(self.clock_ms(), ran, "the clock did not start again at a new show")
        self.assertEqual(self.phone.console_errors(), [])

    def next_shot(self):
        """The next slide's picture as the page shows it: its head, its
        width in pixels, the colour of its middle, and whether it sits below
        the notes; None while it is not shown."""
        return self.phone.js("""
            const img = document.getElementById('nextShot');
            if (document.getElementById('nextBox').hidden || img.hidden || !img.complete ||
                !img.naturalWidth) return null;
            const c = document.createElement('canvas');
            c.width = img.naturalWidth; c.height = img.naturalHeight;
            const g = c.getContext('2d');
            g.drawImage(img, 0, 0);
            const p = g.getImageData(c.width >> 1, c.height >> 1, 1, 1).data;
            const notes = document.getElementById('notesBox').getBoundingClientRect();
            return [document.getElementById('nextHead').textContent, img.naturalWidth,
                    (p[0] << 16) | (p[1] << 8) | p[2],
                    img.getBoundingClientRect().top >= notes.bottom];""")

    @staticmethod
    def near(a, b):
        return all(abs((a >> s & 0xFF) - (b >> s & 0xFF)) <= 24 for s in (16, 8, 0))

    def test_next_slide_below_the_notes(self):
        """With a PDF deck the next slide's picture shows below the notes,
        drawn at the page's width in device pixels, and follows a key; at
        the last slide the page says there is none."""
        self.pair()
        self.until_status("Ready")
        self.assertIsNone(self.next_shot(), "a next slide before the show")
        width = self.phone.js("return Math.round(document.getElementById('main').clientWidth"
                              " * devicePixelRatio)")
        self.assertIn({"type": "width", "px": width},
                      [json.loads(m["text"]) for m in self.phone.sent() if "text" in m][1:])
        self.phone.click("bstart")
        self.until(lambda: self.status().startswith("Slide 1/"), "the show started")
        colours = slide_decks.COLOURS
        for key, slide in ((None, 1), ("ARROW_RIGHT", 2)):
            if key:
                keys = __import__("selenium.webdriver.common.keys", fromlist=["Keys"]).Keys
                self.phone.key(getattr(keys, key))
                self.until(lambda: self.status().startswith("Slide %d/" % slide), "slide %d" % slide)
            shot = self.until(lambda: (lambda s: s if s and s[0] == "Next: slide %d" % (slide + 1)
                                       else None)(self.next_shot()),
                              "the picture of slide %d below the notes" % (slide + 1))
            head, drawn, centre, below = shot
            self.assertEqual(drawn, width, "drawn at another width")
            self.assertTrue(self.near(centre, colours[slide % len(colours)]),
                            "slide %d's picture has the middle %06x" % (slide + 1, centre))
            self.assertTrue(below, "the next slide is not below the notes")
        self.check_layout()
        self.phone.click("blast")
        self.until(lambda: not self.phone.el("nextNone").get_attribute("hidden")
                   and self.next_shot() is None, "the last slide said to have no next")
        self.assertEqual(self.phone.console_errors(), [])

    def test_paired_by_code(self):
        """Without a pairing address the page asks for the code; a wrong one
        is said to be wrong, the right one lets the phone in."""
        line = self.desk.line("pairing")
        code = re.search(r"code: (\d{6})", line).group(1)
        self.phone.open("http://127.0.0.1:%d/" % self.desk.port)
        self.until(lambda: self.phone.el("pairing").is_displayed(), "the code entry")
        self.assertEqual(self.phone.text("conn"), "Not paired")
        for typed, then in (("%06d" % ((int(code) + 1) % 1000000), "wrong"), (code, None)):
            self.phone.el("code").clear()
            self.phone.el("code").send_keys(typed)
            self.phone.click("pair")
            if then:
                self.until(lambda: then in self.phone.text("hint"), "the code said to be wrong")
                self.assertTrue(self.phone.el("pairing").is_displayed())
        self.until(lambda: self.phone.text("conn") == "Connected", "the page connected")
        self.until_status("Ready")
        self.assertFalse(self.phone.el("pairing").is_displayed())

    def test_disconnected_and_back(self):
        """The program restarted: the page says the PC went away, sends no
        press meanwhile nor later, and comes back in with its token."""
        self.pair()
        self.press("bstart", "S", "Slide 1/%d - %s" % (SLIDES, title_of(1)))
        self.desk.stop()
        self.until(lambda: "reconnecting" in self.phone.text("conn"), "the page reconnecting")
        self.assertTrue(self.phone.js("return document.body.classList.contains('offline')"))
        sent = len(self.phone.sent())
        self.phone.click("bfwd")
        self.assertIn("not sent", self.phone.text("hint"))
        self.desk.start()
        self.until(lambda: self.phone.text("conn") == "Connected", "the page back in", 20)
        self.until_status("Ready")
        later = self.phone.sent()[sent:]
        # Each connection's first message; a width follows each admission.
        firsts = [m["text"] for m in later
                  if "text" in m and json.loads(m["text"]).get("type") != "width"]
        self.assertTrue(firsts and all('"token"' in t for t in firsts), firsts)
        self.assertNotIn("N", self.phone.sent_codes(sent), "a late press went out")
        self.press("bstart", "S", "Slide 1/%d - %s" % (SLIDES, title_of(1)))


    def test_player_pages(self):
        """The two player pages drawn from their own words: volume buttons,
        no notes, a playlist played and paused from the page, the volume
        buttons' and the key map's codes sent as they are."""
        self.pair()
        self.until_status("Ready")
        keys = __import__("selenium.webdriver.common.keys", fromlist=["Keys"]).Keys
        for tab in ("WMP", "iTunes"):
            full_states = self.count_frames(3)
            self.desk.show_tab(tab)
            self.until(lambda: self.count_frames(3) > full_states, tab + ": its full state")
            self.assertEqual(self.phone.last_word(3), 0x7FF, tab)
            self.desk.choose_playlist("Evening")
            self.until(lambda: self.buttons().get("bstart", [None, False])[1],
                       tab + ": Start usable once a playlist is chosen")
            self.check_against_words(tab)
            self.assertTrue(self.phone.el("notesBox").get_attribute("hidden"), tab + ": notes")
            self.check_layout()
            self.click_sends("bstart", "S")
            self.until(lambda: self.buttons()["bstart"][0] == "Pause", tab + ": playing")
            self.check_against_words(tab + " playing")
            # The volume as the page's player publishes it, 0.0 to 1.0: down first, as
            # it may be at the top.
            for button, code, step in (("bdown", "-", -5), ("bup", "+", 5)):
                self.assertTrue(self.buttons()[button][1], tab + ": " + button + " usable")
                before = self.volume(tab)
                self.click_sends(button, code)
                if before is not None:
                    self.until(lambda: self.volume(tab) == before + step,
                               "%s: volume %d then %d" % (tab, before, before + step))
            keymap = [p for t, p in self.phone.frames() if t == 4][-1]
            for key, index in ((keys.ARROW_UP, 0), (keys.ARROW_DOWN, 1)):
                if not keymap[index] or chr(keymap[index]) in "ST":
                    continue
                before = len(self.phone.sent())
                self.phone.key(key)
                self.until(lambda: self.phone.sent_codes(before) == chr(keymap[index]),
                           "%s: key %d sends %r" % (tab, index, chr(keymap[index])))
            self.click_sends("bstart", "W")
            self.until(lambda: self.buttons()["bstart"][0] != "Pause", tab + ": paused")

    def volume(self, tab):
        """The tab's player's volume in percent as MPRIS tells it, or None
        without playerctl."""
        if not shutil.which("playerctl"):
            return None
        player = {"WMP": "deskwand_player", "iTunes": "deskwand_jukebox"}[tab]
        out = subprocess.run(["playerctl", "--player=" + player, "volume"], capture_output=True,
                             text=True, timeout=WAIT_S).stdout.strip()
        return round(float(out) * 100) if out else -1

    def count_frames(self, frame_type):
        return sum(1 for t, _ in self.phone.frames() if t == frame_type)

    def click_sends(self, element_id, code):
        before = len(self.phone.sent())
        self.phone.click(element_id)
        self.until(lambda: self.phone.sent_codes(before) == code, element_id + " sends " + code)


class PhonePageSmall(PhonePage):
    """The smaller phone, and a browser without a screen lock, as over plain http."""
    SIZE = "360x740"
    PLAIN_HTTP = True


def take_screenshots(folder):
    """The three pages, light and dark, at 390 x 844 CSS pixels, one device
    pixel each."""
    session = bus.Session()
    try:
        desk = Desk(session)
        desk.start()
        phone = Phone("390x844", scale=1)
        try:
            phone.open(desk.pairing_address())
            desk.answered()
            wait_until(lambda: phone.text("status") == "Ready", WAIT_S)
            phone.click("bstart")
            wait_until(lambda: phone.text("status").startswith("Slide 1/"), WAIT_S)
            phone.click("bfwd")
            wait_until(lambda: phone.text("notes") == notes_of(2), WAIT_S)
            # A clock that has run a little.
            wait_until(lambda: int(phone.el("clock").get_attribute("data-ms")) > 7000, WAIT_S)
            phone.js("document.activeElement.blur()")
            shots = [("slides", None), ("mediaplayer", "WMP"), ("itunes", "iTunes")]
            for name, tab in shots:
                if tab:
                    desk.show_tab(tab)
                    wait_until(lambda: not phone.el("bup").get_attribute("hidden"), WAIT_S)
                    desk.choose_playlist("Evening")
                    wait_until(lambda: phone.el("bstart").is_enabled(), WAIT_S)
                    phone.click("bstart")
                    wait_until(lambda: phone.text("bstart").startswith("Pause"), WAIT_S)
                    phone.js("document.activeElement.blur()")
                for dark in (False, True):
                    phone.set_dark(dark)
                    time.sleep(0.3)  # the scheme's repaint
                    path = os.path.join(folder, "phone-%s-%s.png" % (name, "dark" if dark else "light"))
                    phone.screenshot(path)
                    print(path)
        finally:
            phone.close()
    finally:
        session.close()


def measure(loads):
    """Address entered to first status text, a paired phone, loopback."""
    session = bus.Session()
    try:
        desk = Desk(session)
        desk.start()
        phone = Phone("390x844")
        try:
            phone.open(desk.pairing_address())
            desk.answered()
            wait_until(lambda: phone.text("status"), WAIT_S)
            address = "http://127.0.0.1:%d/" % desk.port
            times = []
            for _ in range(loads):
                phone.open("about:blank")
                phone.open(address)
                wait_until(lambda: phone.js("return window.__firstStatus"), WAIT_S)
                times.append(phone.js("return window.__firstStatus"))
            print("first status text after (ms): median %.1f, min %.1f, max %.1f over %d loads" % (
                statistics.median(times), min(times), max(times), len(times)))
        finally:
            phone.close()
    finally:
        session.close()


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    bus.PROGRAM = sys.argv[1]
    reason = why_no_browser()
    missing = [tool for tool in ("Xvfb", "dbus-daemon") if not shutil.which(tool)]
    if reason or missing:
        print("skipped: " + (reason or "needs " + ", ".join(missing)))
        return SKIP
    if sys.argv[2] == "screenshots":
        take_screenshots(os.path.abspath(sys.argv[3]))
        return 0
    if sys.argv[2] == "measure":
        measure(int(sys.argv[3]) if len(sys.argv) > 3 else 20)
        return 0
    try:
        # A browser that cannot start here is a skip, said as such.
        Phone().close()
    except Exception as error:  # noqa: BLE001
        print("skipped: the browser does not start: %s" % error)
        return SKIP
    result = unittest.main(argv=[sys.argv[0], sys.argv[2]], exit=False)
    return 0 if result.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
