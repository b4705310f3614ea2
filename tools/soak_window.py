#!/usr/bin/python3
"""The real-window soak: one laboratory program in an X display, fed a random mix of input.

Needs Debian's python3-xlib (for /usr/bin/python3) and a display (tools/soak.sh starts
Xvfb). Input goes in through the XTEST extension, as a user's would: menus opened on the
menu bar and entries picked by click or key, keys, left, right and both mouse buttons held
for random spans, drags (mostly on the sliders), window sizes from 1 x 1 to 2400 x 1800,
answers to the boxes and dialogs, clicks into and closes of the program's other windows (a
chart), now and then a close request or "&Quit", after which the program is started again.
The program runs with a home folder of its own in the log folder, so that a file dialog
answered at random saves there.

Watched all the while:
  crash        the program ends with another exit code than 0, or when nobody asked it to
  sanitizer    AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer reports in its
               output (the log of every start is kept)
  hang         a covered part of the window is not repainted within 3 s, or a close request
               is not answered within 3 s (the program is then stopped with SIGABRT, so
               that the sanitizer prints where it stood)
  idle CPU     more than 10 % of one core over 4 s in which the window did not change
"""

import argparse
import hashlib
import os
import random
import signal
import subprocess
import sys
import time

from Xlib import X, XK, display, error, protocol
from Xlib.ext import xtest

HANG_S = 3.0
IDLE_CPU_LIMIT = 10.0
PROBE_COLOUR = (0x13, 0x57, 0x91)
MENU_BAR_Y = 9  # the middle of the menu bar, in window pixels
MENU_BAR_HEIGHT = 19
# Where the menu titles sit on the bar, in pixels from the window's left edge.
MENU_TITLES = {
    "lumetra": [("DESK", 27), ("EXPERIMENT", 96), ("FUNKTION", 180), ("HILFE", 241)],
    "splitlab": [("DESK", 27), ("EXPERIMENT", 96), ("HILFE", 165)],
}
# The sliders in design units of each program's grid: left, top, width, height, vertical.
GRIDS = {"lumetra": (1024, 719), "splitlab": (320, 200)}
SLIDERS = {
    "lumetra": [(62 + dx, y, w, 40, False)
                for dx in (0, 358, 708) for y, w in ((20, 60), (104, 240))],
    "splitlab": [(13, 16, 16, 33, True), (260, 8, 40, 10, False), (20, 8, 40, 10, False)],
}
KEYS = ["Return", "space", "a", "q", "Escape", "1", "Tab"]
SANITIZER_SIGNS = ["ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer", "SUMMARY: AddressSanitizer"]


class Soak:
    def __init__(self, args):
        self.args = args
        self.name = os.path.basename(args.program)
        self.rng = random.Random(args.seed)
        self.d = display.Display()
        self.d.set_error_handler(lambda *a: None)  # windows vanish while we look at them
        self.screen = self.d.screen()
        self.root = self.screen.root
        self.atom_pid = self.d.intern_atom("_NET_WM_PID")
        self.atom_protocols = self.d.intern_atom("WM_PROTOCOLS")
        self.atom_delete = self.d.intern_atom("WM_DELETE_WINDOW")
        self.proc = None
        self.log = None
        self.starts = 0
        self.events = 0
        self.findings = []
        self.idle = []  # (cpu percent, box open)
        self.repaints = []
        self.recent = []
        self.ending = False  # a close or Quit was sent: the end is expected
        self.desk_at = 0.0  # when an entry of the DESK menu was last picked at random
        self.main_id = None  # the main window of this start: the first one it maps

    # --- the program -------------------------------------------------------------------
    def start(self):
        self.starts += 1
        path = os.path.join(self.args.logdir, "%s-%03d.log" % (self.name, self.starts))
        self.log = path
        env = dict(os.environ)
        env["QT_QPA_PLATFORM"] = "xcb"
        env["HOME"] = os.path.join(os.path.abspath(self.args.logdir), "home")
        os.makedirs(env["HOME"], exist_ok=True)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=1:handle_abort=1")
        env.setdefault("LSAN_OPTIONS", "suppressions=" + os.path.abspath(self.args.suppressions))
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
        out = open(path, "w")
        try:
            self.proc = subprocess.Popen([os.path.abspath(self.args.program)],
                                         cwd=os.path.dirname(os.path.abspath(self.args.program)),
                                         stdout=out, stderr=subprocess.STDOUT, env=env)
        except OSError as e:  # the program is being built anew, say
            self.note("cannot start: %s" % e)
            self.proc = None
            time.sleep(2)
            return False
        self.ending = False
        self.main_id = None
        self.note("start %d (pid %d)" % (self.starts, self.proc.pid))
        deadline = time.time() + 30
        while time.time() < deadline:
            if self.proc.poll() is not None:
                self.ended()
                return False
            if self.main_window():
                return True
            time.sleep(0.1)
        self.find("hang", "no window 30 s after the start")
        self.stop(signal.SIGABRT)
        return False

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def stop(self, sig):
        if not self.running():
            return
        self.proc.send_signal(sig)
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.ended(stopped=True)

    def ended(self, stopped=False):
        code = self.proc.returncode
        text = open(self.log, errors="replace").read()
        if stopped:
            # What the sanitizer prints for the SIGABRT sent here is where a hang stood.
            text = text.split("AddressSanitizer: ABRT")[0]
        for sign in SANITIZER_SIGNS:
            if sign in text:
                line = next(l for l in text.splitlines() if sign in l)
                self.find("sanitizer", "%s (log %s)" % (line.strip(), self.log))
                break
        if not stopped:
            if code != 0:
                self.find("crash", "exit code %s (log %s)" % (code, self.log))
            elif not self.ending and time.time() - self.desk_at > 5:
                self.find("crash", "ended without a close request or Quit (log %s)" % self.log)
        self.note("ended with %s" % code)
        self.proc = None

    # --- windows -----------------------------------------------------------------------
    def windows(self):
        """The program's mapped top-level windows: (window, transient_for)."""
        found = []
        try:
            for w in self.root.query_tree().children:
                a = w.get_attributes()
                if a is None or a.map_state != X.IsViewable or a.override_redirect:
                    continue
                p = w.get_full_property(self.atom_pid, X.AnyPropertyType)
                if p and self.proc and p.value[0] == self.proc.pid:
                    found.append((w, w.get_wm_transient_for()))
        except error.XError:
            pass
        return found

    def main_window(self):
        """The first window this start mapped; a chart window is another one beside it."""
        for w, transient in self.windows():
            if transient is None and self.main_id in (None, w.id):
                self.main_id = w.id
                return w
        return None

    def others(self):
        """The program's other top-level windows that are not boxes (a chart window)."""
        return [w for w, transient in self.windows()
                if transient is None and self.main_id is not None and w.id != self.main_id]

    def box(self):
        for w, transient in self.windows():
            if transient is not None:
                return w
        return None

    def popups(self):
        found = []
        for w in self.root.query_tree().children:
            a = w.get_attributes()
            if a and a.map_state == X.IsViewable and a.override_redirect:
                found.append(w)
        return found

    def geometry(self, w):
        g = w.get_geometry()
        pos = w.translate_coords(self.root, 0, 0)
        return -pos.x, -pos.y, g.width, g.height

    # --- input ---------------------------------------------------------------------------
    def move(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=int(x), y=int(y))
        self.d.sync()

    def button(self, b, down):
        xtest.fake_input(self.d, X.ButtonPress if down else X.ButtonRelease, b)
        self.d.sync()

    def key(self, name):
        code = self.d.keysym_to_keycode(XK.string_to_keysym(name))
        xtest.fake_input(self.d, X.KeyPress, code)
        xtest.fake_input(self.d, X.KeyRelease, code)
        self.d.sync()

    def click(self, x, y, b=1):
        self.move(x, y)
        self.button(b, True)
        time.sleep(0.02)
        self.button(b, False)

    def inside(self, w, below_menu=True):
        x, y, width, height = self.geometry(w)
        top = MENU_BAR_HEIGHT if below_menu and height > MENU_BAR_HEIGHT + 1 else 0
        return (x + self.rng.randrange(max(width, 1)), y + top + self.rng.randrange(max(height - top, 1)))

    # --- the random mix ------------------------------------------------------------------
    def act(self):
        w = self.main_window()
        if w is None:
            return
        box = self.box()
        choices = [(self.menu, 20), (self.keys, 8), (self.hold, 14), (self.clicks, 10),
                   (self.drag, 22), (self.resize, 4), (self.close, 1.2), (self.quit, 0.8)]
        if box is not None:
            choices.append((self.answer, 25))
        if self.others():
            choices.append((self.other_window, 6))
        total = sum(weight for _, weight in choices)
        r = self.rng.uniform(0, total)
        for action, weight in choices:
            if r < weight:
                break
            r -= weight
        self.events += 1
        action(w)

    def menu(self, w):
        x, y, width, _ = self.geometry(w)
        title, tx = self.rng.choice(MENU_TITLES[self.name])
        self.note("menu " + title)
        if title == "DESK":
            self.desk_at = time.time()  # "&Quit" may be the entry picked
        self.click(x + min(tx + self.rng.randint(-8, 8), max(width - 2, 0)), y + MENU_BAR_Y)
        time.sleep(self.rng.uniform(0.05, 0.4))
        popups = self.popups()
        if not popups:
            return
        how = self.rng.random()
        if how < 0.5:
            px, py, pw, ph = self.geometry(popups[-1])
            self.click(px + self.rng.randrange(max(pw, 1)), py + self.rng.randrange(max(ph, 1)))
        elif how < 0.9:
            for _ in range(self.rng.randint(1, 8)):
                self.key("Down")
            self.key("Return")
        else:
            self.key("Escape")

    def keys(self, w):
        name = self.rng.choice(KEYS)
        self.note("key " + name)
        self.key(name)

    def hold(self, w):
        which = self.rng.choice([[1], [3], [1, 3], [3, 1]])
        span = self.rng.choice([self.rng.uniform(0.01, 0.1), self.rng.uniform(0.1, 1.5),
                                self.rng.uniform(1.5, 4)])
        self.note("hold %s for %.2f s" % (which, span))
        self.move(*self.inside(w))
        for b in which:
            self.button(b, True)
            time.sleep(self.rng.uniform(0, 0.05))
        time.sleep(span)
        for b in which:
            self.button(b, False)

    def clicks(self, w):
        b = self.rng.choice([1, 1, 3])
        self.note("click %d" % b)
        self.click(*self.inside(w), b=b)

    def drag(self, w):
        x, y, width, height = self.geometry(w)
        gw, gh = GRIDS[self.name]
        ch = max(height - MENU_BAR_HEIGHT, 1)
        if self.rng.random() < 0.7:
            left, top, sw, sh, vertical = self.rng.choice(SLIDERS[self.name])
            sx = x + (left + self.rng.uniform(0, sw)) * width / gw
            sy = y + MENU_BAR_HEIGHT + (top + self.rng.uniform(0, sh)) * ch / gh
            ex, ey = sx, sy
            if vertical:
                ey = y + MENU_BAR_HEIGHT + (top + self.rng.uniform(-10, sh + 10)) * ch / gh
            else:
                ex = x + (left + self.rng.uniform(-20, sw + 20)) * width / gw
        else:
            sx, sy = self.inside(w)
            ex, ey = self.inside(w)
        self.note("drag")
        self.move(sx, sy)
        self.button(1, True)
        for i in range(1, 9):
            self.move(sx + (ex - sx) * i / 8, sy + (ey - sy) * i / 8)
            time.sleep(0.01)
        self.button(1, False)

    def resize(self, w):
        r = self.rng.random()
        if r < 0.4:
            width, height = self.rng.choice([(1024, 738), (800, 600), (1280, 819), (640, 480),
                                             (1920, 1080)])
        elif r < 0.55:
            width, height = self.rng.randint(1, 40), self.rng.randint(1, 40)
        else:
            width, height = self.rng.randint(1, 2400), self.rng.randint(1, 1800)
        self.note("window %d x %d" % (width, height))
        w.configure(width=width, height=height)
        self.d.sync()

    def answer(self, w):
        box = self.box()
        if box is None:
            return
        how = self.rng.random()
        if how < 0.6:
            name = self.rng.choice(["Return", "space", "Escape"])
            self.note("box: " + name)
            self.key(name)
        elif how < 0.75:
            self.note("box: Tab, Return")
            self.key("Tab")
            self.key("Return")
        else:
            self.note("box: click")
            self.click(*self.inside(box, below_menu=False))

    def other_window(self, w):
        """A click into another window of the program (its check box, say), or its close."""
        other = self.rng.choice(self.others())
        if self.rng.random() < 0.6:
            self.note("click into another window")
            self.click(*self.inside(other, below_menu=False))
        else:
            self.note("close another window")
            ev = protocol.event.ClientMessage(window=other, client_type=self.atom_protocols,
                                              data=(32, [self.atom_delete, X.CurrentTime, 0, 0,
                                                         0]))
            other.send_event(ev, event_mask=X.NoEventMask)
            self.d.sync()

    def close(self, w):
        box = self.box() is not None
        self.note("close request" + (" while a box is open" if box else ""))
        self.ending = True
        ev = protocol.event.ClientMessage(window=w, client_type=self.atom_protocols,
                                          data=(32, [self.atom_delete, X.CurrentTime, 0, 0, 0]))
        w.send_event(ev, event_mask=X.NoEventMask)
        self.d.sync()
        if not self.wait_end(HANG_S):
            self.find("hang", "no answer to a close request within %g s%s" %
                      (HANG_S, " (a box was open)" if box else ""))
            self.stop(signal.SIGABRT)

    def quit(self, w):
        if self.box() is not None:
            return  # the menu bar does not open under a box
        x, y, _, _ = self.geometry(w)
        self.note('menu DESK, "&Quit"')
        self.click(x + 27, y + MENU_BAR_Y)
        time.sleep(0.3)
        if not self.popups():
            return
        self.ending = True
        self.key("q")
        # Quit ends the program at the next test, within one pause of the laboratory.
        if not self.wait_end(5.0):
            self.find("hang", 'the program still runs 5 s after "&Quit"')
            self.stop(signal.SIGABRT)

    def wait_end(self, seconds):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if self.proc.poll() is not None:
                self.ended()
                return True
            time.sleep(0.02)
        return False

    # --- probes --------------------------------------------------------------------------
    def probe_repaint(self, w):
        """Covers a part of the window for a moment; the program must paint it again."""
        x, y = self.inside(w, below_menu=False)
        size = 24
        colour = self.screen.default_colormap.alloc_color(
            *(c << 8 for c in PROBE_COLOUR)).pixel
        cover = self.root.create_window(x - size // 2, y - size // 2, size, size, 0,
                                        self.screen.root_depth, X.InputOutput, X.CopyFromParent,
                                        background_pixel=colour, override_redirect=True)
        cover.map()
        self.d.sync()
        time.sleep(0.05)
        cover.destroy()
        self.d.sync()
        start = time.time()
        while time.time() - start < HANG_S:
            pixel = self.root.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF).data[:3]
            if tuple(pixel[::-1]) != PROBE_COLOUR:
                self.repaints.append(time.time() - start)
                return True
            if not self.running():
                return True
            time.sleep(0.01)
        box = self.box() is not None
        self.find("hang", "no repaint %g s after the window was uncovered%s" %
                  (HANG_S, " (a box was open)" if box else ""))
        return False

    def screen_hash(self, w):
        try:
            x, y, width, height = self.geometry(w)
            x0, y0 = max(x, 0), max(y, 0)
            width = min(width, self.screen.width_in_pixels - x0)
            height = min(height, self.screen.height_in_pixels - y0)
            image = self.root.get_image(x0, y0, max(width, 1), max(height, 1), X.ZPixmap,
                                        0xFFFFFFFF)
            return hashlib.sha1(image.data).hexdigest()
        except error.XError:
            return None

    def cpu_ticks(self):
        with open("/proc/%d/stat" % self.proc.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime, stime

    def probe_idle(self, w):
        """No input for a few seconds: a program whose window stays the same must rest."""
        time.sleep(1.0)
        before = self.screen_hash(w)
        ticks, t0 = self.cpu_ticks(), time.time()
        time.sleep(4.0)
        if not self.running():
            return
        used = (self.cpu_ticks() - ticks) / os.sysconf("SC_CLK_TCK")
        percent = 100.0 * used / (time.time() - t0)
        after = self.screen_hash(w)
        if before is None or before != after:
            self.note("idle probe: window changed, %.1f %% CPU" % percent)
            return
        box = self.box() is not None
        self.idle.append((percent, box))
        self.note("idle probe: %.1f %% CPU%s" % (percent, " (box open)" if box else ""))
        if percent > IDLE_CPU_LIMIT:
            self.find("idle CPU", "%.1f %% of a core while the window did not change%s" %
                      (percent, " (a box was open)" if box else ""))

    # --- bookkeeping -----------------------------------------------------------------------
    def note(self, what):
        self.recent.append("%8.1f s  %s" % (time.time() - self.t0, what))
        del self.recent[:-25]

    def find(self, kind, what):
        self.findings.append((kind, "%.1f s, start %d: %s" % (time.time() - self.t0, self.starts,
                                                                  what), list(self.recent)))
        print("%s: %s" % (kind, what), flush=True)

    def run(self):
        self.t0 = time.time()
        end = self.t0 + self.args.seconds
        next_repaint = self.t0 + 2
        next_idle = self.t0 + self.rng.uniform(10, 40)
        while time.time() < end:
            if not self.running():
                if not self.start():
                    continue
                # The title screen waits for the user: the first idle probe.
                w = self.main_window()
                if w is not None and self.rng.random() < 0.3:
                    self.probe_idle(w)
            w = self.main_window()
            if w is None:
                # Between a close and the end, or the window not shown yet.
                if self.running() and not self.wait_end(HANG_S) and self.main_window() is None:
                    self.find("hang", "the program runs without a window")
                    self.stop(signal.SIGABRT)
                continue
            now = time.time()
            try:
                if now >= next_repaint:
                    next_repaint = now + self.rng.uniform(2, 6)
                    if not self.probe_repaint(w):
                        # Hung: give it time, then stop it where it stands.
                        if not self.wait_end(10) and self.running():
                            self.stop(signal.SIGABRT)
                        continue
                elif now >= next_idle:
                    next_idle = now + self.rng.uniform(30, 60)
                    self.probe_idle(w)
                else:
                    self.act()
            except (error.XError, error.ConnectionClosedError, AttributeError) as e:
                self.note("X error %r" % e)
            r = self.rng.random()
            time.sleep(self.rng.uniform(0, 0.05) if r < 0.6 else
                       self.rng.uniform(0.05, 0.5) if r < 0.9 else self.rng.uniform(0.5, 2.5))
        if self.running():
            w = self.main_window()
            if w is not None:
                self.close(w)
            if self.running():
                self.stop(signal.SIGTERM)
        return self.report()

    def report(self):
        lines = ["%s: %.0f s, seed %d, %d starts, %d input events" %
                 (self.name, self.args.seconds, self.args.seed, self.starts, self.events)]
        if self.idle:
            cpu = [c for c, _ in self.idle]
            lines.append("  idle CPU: %d probes, max %.1f %%, mean %.1f %%" %
                         (len(cpu), max(cpu), sum(cpu) / len(cpu)))
        if self.repaints:
            lines.append("  repaint after uncovering: %d probes, max %.0f ms" %
                         (len(self.repaints), 1000 * max(self.repaints)))
        kinds = {}
        for kind, _, _ in self.findings:
            kinds[kind] = kinds.get(kind, 0) + 1
        lines.append("  findings: " + (", ".join("%d %s" % (n, k) for k, n in kinds.items())
                                       if kinds else "none"))
        for kind, what, recent in self.findings:
            lines.append("  %s: %s" % (kind, what))
            lines.extend("      " + r for r in recent[-8:])
        text = "\n".join(lines)
        print(text, flush=True)
        with open(os.path.join(self.args.logdir, "%s-report.txt" % self.name), "w") as f:
            f.write(text + "\n")
        return 1 if self.findings else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--seconds", type=float, default=600)
    parser.add_argument("--seed", type=int, default=int(time.time()))
    parser.add_argument("--logdir", required=True)
    parser.add_argument("--suppressions", required=True)
    args = parser.parse_args()
    os.makedirs(args.logdir, exist_ok=True)
    print("%s: seed %d, logs in %s" % (os.path.basename(args.program), args.seed, args.logdir),
          flush=True)
    sys.exit(Soak(args).run())


if __name__ == "__main__":
    main()
