"""Drives lumetra or splitlab in a real X window, as a user at the keyboard would.

For scripts that run inside an X display (xvfb-run) with xdotool on the PATH, under
Debian's /usr/bin/python3 (python3-pil takes the pictures). Used by the package check
(tests/package/) and by the README's screenshots (tools/screenshots.sh).
"""

import os
import subprocess
import tempfile
import time

from PIL import ImageChops, ImageGrab

# What the programs draw where a picture file is missing or unreadable: a grey frame.
PLACEHOLDER_GREY = (0xD8, 0xD8, 0xD8)


def xdotool(*args):
    result = subprocess.run(["xdotool", *args], capture_output=True, text=True)
    return result.stdout.split()


class LabWindow:
    """One running program: its windows, keys for it, pictures of it."""

    def __init__(self, executable, cwd, stderr_path, env=None):
        self.stderr_path = stderr_path
        self._stderr = open(stderr_path, "w")
        environment = dict(os.environ if env is None else env)
        # Qt complains on stderr when it has no runtime folder of its own.
        if not environment.get("XDG_RUNTIME_DIR"):
            self._runtime = tempfile.TemporaryDirectory()
            os.chmod(self._runtime.name, 0o700)
            environment["XDG_RUNTIME_DIR"] = self._runtime.name
        environment.pop("QT_QPA_PLATFORM", None)
        self.process = subprocess.Popen([executable], cwd=cwd, env=environment,
                                        stdout=subprocess.DEVNULL, stderr=self._stderr)
        self.main = None

    # --- waiting --------------------------------------------------------------------------

    def wait_for(self, condition, timeout, what):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return
            if self.process.poll() is not None:
                raise RuntimeError("the program ended (status %d) while waiting for %s"
                                   % (self.process.returncode, what))
            time.sleep(0.05)
        raise RuntimeError("timed out after %g s waiting for %s" % (timeout, what))

    def windows(self):
        return xdotool("search", "--onlyvisible", "--pid", str(self.process.pid))

    def wait_for_main_window(self, timeout=20):
        self.wait_for(lambda: self.windows(), timeout, "the main window")
        self.main = self.windows()[0]

    def boxes(self):
        """The program's open message boxes, newest last."""
        return [w for w in self.windows() if w != self.main]

    def wait_until_still(self, timeout=15, quiet=0.6):
        """Waits until the window has not changed for `quiet` seconds; returns its picture."""
        last = self.grab()
        still_since = time.monotonic()
        deadline = still_since + timeout
        while time.monotonic() < deadline:
            time.sleep(0.1)
            now = self.grab()
            if now.size != last.size or ImageChops.difference(now, last).getbbox():
                last, still_since = now, time.monotonic()
            elif time.monotonic() - still_since >= quiet:
                return now
        raise RuntimeError("the window kept changing for %g s" % timeout)

    # --- keys and menus -------------------------------------------------------------------

    def press(self, key, window=None):
        """Sends a key to `window`, by default the newest box or else the main window."""
        if window is None:
            boxes = self.boxes()
            window = boxes[-1] if boxes else self.main
        # Without a window manager nobody gives a window the focus but this script.
        xdotool("windowfocus", "--sync", window)
        xdotool("key", key)

    def press_until_box(self, timeout=10):
        """Return in the main window ends a wait; waits for the box that follows."""
        before = len(self.boxes())
        self.press("Return", self.main)
        self.wait_for(lambda: len(self.boxes()) > before, timeout, "a message box")

    def answer_box(self, timeout=10):
        """Return in the newest box presses its default button; waits until it is gone."""
        before = len(self.boxes())
        self.press("Return")
        self.wait_for(lambda: len(self.boxes()) < before, timeout, "the box to close")

    def choose(self, menu_index, item_key):
        """Opens the menu bar's menu number `menu_index` (from 0) and types the item's key."""
        self.press("alt", self.main)
        time.sleep(0.2)
        for _ in range(menu_index):
            xdotool("key", "Right")
        xdotool("key", "Down")
        time.sleep(0.3)
        xdotool("key", item_key)

    def quit(self, timeout=10):
        """DESK, Quit; returns the program's exit status."""
        self.choose(0, "q")
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise RuntimeError("the program did not end after DESK, Quit")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    # --- pictures -------------------------------------------------------------------------

    def geometry(self, window=None):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window or self.main],
                             capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in out.split())
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def grab(self, window=None):
        """The window as it is on the screen, menu bar included."""
        x, y, width, height = self.geometry(window)
        return ImageGrab.grab(bbox=(x, y, x + width, y + height), xdisplay="")

    def stderr(self):
        self._stderr.flush()
        with open(self.stderr_path, encoding="utf-8", errors="replace") as f:
            return f.read()


def placeholder_share(image):
    """The share of the picture's pixels that have the placeholder's grey."""
    rgb = image.convert("RGB")
    grey = sum(1 for pixel in rgb.getdata() if pixel == PLACEHOLDER_GREY)
    return grey / (rgb.width * rgb.height)


def through_start_up(lab, program, on_picture):
    """Takes the program through its start-up to its main loop.

    `on_picture(name)` is called whenever the window shows the pictures of the start-up:
    "title" (the title screen), "start" (the start picture) and, in splitlab, "variant"
    (the second start picture).
    """
    lab.wait_for_main_window()
    lab.wait_until_still()
    on_picture("title")
    lab.press_until_box()          # the notice box
    lab.answer_box()
    lab.wait_until_still()
    on_picture("start")
    lab.press_until_box()          # the Info page
    lab.answer_box()
    if program == "splitlab":
        lab.wait_until_still()
        on_picture("variant")
    lab.press("Return", lab.main)
    lab.wait_until_still()
