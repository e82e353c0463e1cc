"""A headless Chromium at a phone's size, driven through chromedriver, with
the page's outgoing WebSocket messages and vibrations recorded."""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import waits  # noqa: E402

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
WAIT_S = 10

PHONES = {"390x844": (390, 844), "360x740": (360, 740)}

# Runs before the page's own script: what the page sends and how it vibrates,
# for the test to read.
RECORDER = r"""
window.__sent = [];
window.__vibrations = [];
const send = WebSocket.prototype.send;
WebSocket.prototype.send = function (data) {
  if (typeof data === "string") {
    window.__sent.push({text: data, at: performance.now()});
  } else {
    const bytes = ArrayBuffer.isView(data)
      ? new Uint8Array(data.buffer, data.byteOffset, data.byteLength) : new Uint8Array(data);
    for (const b of bytes) window.__sent.push({byte: b, at: performance.now()});
  }
  return send.call(this, data);
};
// What the PC sent: binary messages as hex, text messages as they are.
window.__received = [];
window.__texts = [];
const Socket = window.WebSocket;
window.WebSocket = class extends Socket {
  constructor(...args) {
    super(...args);
    this.addEventListener("message", (ev) => {
      if (typeof ev.data !== "string") {
        window.__received.push([...new Uint8Array(ev.data)]
          .map((b) => b.toString(16).padStart(2, "0")).join(""));
      } else {
        window.__texts.push(ev.data);
      }
    });
  }
};
// When the first status text shows, counted from the navigation's start.
window.__firstStatus = 0;
document.addEventListener("DOMContentLoaded", () => {
  const status = document.getElementById("status");
  if (!status) return;
  new MutationObserver(() => {
    if (!window.__firstStatus && status.textContent) window.__firstStatus = performance.now();
  }).observe(status, {childList: true, characterData: true, subtree: true});
});
Object.defineProperty(Navigator.prototype, "vibrate", {
  configurable: true,
  value: function (pattern) { window.__vibrations.push(pattern); return true; },
});
"""


def why_no_browser():
    """None when a browser can start here, else what is missing."""
    missing = [p for p in (CHROMIUM, CHROMEDRIVER) if not os.access(p, os.X_OK)]
    try:
        import selenium  # noqa: F401
    except ImportError:
        missing.append("python3-selenium")
    return ("needs " + ", ".join(missing)) if missing else None


def wait_until(condition, timeout=WAIT_S):
    """The condition's value once it holds, or its last value after the time."""
    return waits.wait_until(condition, timeout)


class Phone:
    """One browser profile, fresh and empty, at one phone size."""

    def __init__(self, size="390x844", dark=False, plain_http=False, scale=2):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        self.profile = tempfile.mkdtemp(prefix="deskwand-phone-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        width, height = PHONES[size]
        for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--user-data-dir=" + self.profile,
                     "--window-size=%d,%d" % (width, height)):
            options.add_argument(flag)
        # Chromium's sandbox refuses to run as root; anyone else keeps it.
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.size = (width, height)
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": True})
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
        self.set_dark(dark)
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": RECORDER})
        if plain_http:
            # 127.0.0.1 is a secure context; a phone's page over the network is not,
            # and there the browser offers no screen lock.
            self.cdp("Page.addScriptToEvaluateOnNewDocument",
                     {"source": "delete Navigator.prototype.wakeLock;"})

    def cdp(self, command, args):
        return self.driver.execute_cdp_cmd(command, args)

    def set_dark(self, dark):
        self.cdp("Emulation.setEmulatedMedia", {"features": [
            {"name": "prefers-color-scheme", "value": "dark" if dark else "light"}]})

    def open(self, address):
        self.driver.get(address)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def el(self, element_id):
        return self.driver.find_element("id", element_id)

    def text(self, element_id):
        return self.js("return document.getElementById(arguments[0]).textContent", element_id)

    def click(self, element_id):
        self.el(element_id).click()

    def key(self, key):
        """A key as a keyboard or a clicker paired with the phone sends it."""
        from selenium.webdriver.common.action_chains import ActionChains
        ActionChains(self.driver).send_keys(key).perform()

    def sent(self):
        return self.js("return window.__sent")

    def sent_codes(self, since=0):
        """The handheld bytes sent after the first `since` messages, as text."""
        return "".join(chr(m["byte"]) if m["byte"] else "\\0"
                       for m in self.sent()[since:] if "byte" in m)

    def frames(self):
        """The frames the PC sent, in order: (type, payload bytes)."""
        data = bytes.fromhex("".join(self.js("return window.__received")))
        out = []
        while len(data) >= 6 and data[:3] == b"ZEB":
            length = int.from_bytes(data[4:6], "big")
            out.append((data[3], data[6:6 + length]))
            data = data[6 + length:]
        return out

    def last_word(self, frame_type):
        words = [int.from_bytes(p, "big") for t, p in self.frames() if t == frame_type]
        return words[-1] if words else None

    def console_errors(self):
        """What the browser reported as errors: a blocked script or style, a
        file that did not load."""
        return [entry["message"] for entry in self.driver.get_log("browser")
                if entry["level"] == "SEVERE"]

    def screenshot(self, path):
        # The whole page at the phone's width, as tall as it is.
        shot = self.cdp("Page.captureScreenshot", {"format": "png", "captureBeyondViewport": False})
        import base64
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)
