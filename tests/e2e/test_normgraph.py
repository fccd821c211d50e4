#!/usr/bin/env python3
"""The built program end to end, the way a person meets it.

Runs normgraph in its own Xvfb (scripts/xvfb.py), drives it only with real input events
(xdotool: pointer moves, clicks, typing, keys) and reads only the screen
(screenshots with ImageMagick's import, windows found with xdotool search).
Closing a window is the one thing xdotool cannot do politely; that goes
through python-xlib, with the WM_DELETE_WINDOW message a window manager sends.

Usage: test_normgraph.py PROGRAM [unittest arguments]
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from xvfb import XServer  # noqa: E402

import picture  # noqa: E402
from design import centre, place  # noqa: E402
from keyboard import Clipboard, box_problem, map_full_width_keys  # noqa: E402
from picture import HEIGHT, WIDTH, column, row  # noqa: E402

PROGRAM = None  # set from the command line

# Buttons and boxes, at the centres of their designed places (logical pixels).
TEXT1 = centre("Text1")
TEXT2 = centre("Text2")
# The boxes as a failure names them, and their designed places.
BOXES = {TEXT1: ("standard deviation", place("Text1")), TEXT2: ("mean", place("Text2"))}
GRAF = centre("Command1")
CLS = centre("Command2")
END = centre("Command3")
# How long to wait for what the screen must show: generous, for a loaded machine.
WAIT = 30


class Driver:
    """Starts the program in a private X server for each test, and drives it."""
    xserver = None
    window_manager = False
    extra_env = {}  # what a test's desktop adds to the program's environment
    scale = 1  # of the layout, from the design's

    @classmethod
    def setUpClass(cls):
        cls.xserver = XServer(window_manager=cls.window_manager)
        map_full_width_keys(cls.xserver.display)
        cls.clipboard = Clipboard(cls.xserver.display)

    @classmethod
    def tearDownClass(cls):
        cls.clipboard.close()
        cls.xserver.stop()

    def setUp(self):
        self.window = None
        self.program = subprocess.Popen([PROGRAM], env=dict(self.xserver.env, **self.extra_env),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.addCleanup(self.stop_program)
        self.window = self.find_window("Form1")

    def stop_program(self):
        self.end_program()
        # The X server takes a window away only once it sees its program's
        # connection close, which on a busy machine can be a while: the next
        # test must not find this one.
        if self.window and not self.window_gone(self.window):
            self.fail("the program's window stayed after it ended")

    def end_program(self):
        if self.program.poll() is None:
            self.program.kill()
        self.program.wait()
        self.program.stderr.close()

    # --- the X server, through xdotool and import ---------------------------

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.xserver.env, check=True,
                              capture_output=True, text=True).stdout

    def find_window(self, name, timeout=WAIT):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % name],
                                   env=self.xserver.env, capture_output=True, text=True).stdout.split()
            if found:
                return found[0]
            if self.program.poll() is not None:
                self.fail("the program ended: %s" % self.program.stderr.read().decode())
            time.sleep(0.05)
        self.fail("no window named %s" % name)

    def window_gone(self, window, timeout=WAIT):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            shown = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."],
                                   env=self.xserver.env, capture_output=True, text=True).stdout.split()
            if window not in shown:
                return True
            time.sleep(0.05)
        return False

    def geometry(self, window):
        values = dict(line.split("=") for line in self.xdotool("getwindowgeometry", "--shell", window).split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def click(self, place):
        self.xdotool("mousemove", "--window", self.window, str(place[0]), str(place[1]), "click", "1")

    def type_into(self, box, text, shown=None):
        """Clicks into the box, types over what it holds, and waits until it
        holds the text: as typed, or as `shown`."""
        self.click(box)
        self.xdotool("key", "ctrl+a", "BackSpace")
        self.type_here(box, text, shown)

    def type_here(self, box, text, shown=None):
        """Types at the focus, which is in the box; then waits as type_into does."""
        if text:
            self.xdotool("type", "--delay", "30", "--", text)
        self.wait_for_box(box, text, text if shown is None else shown)

    def wait_for_box(self, box, typed, shown):
        """Waits until the box, which has the focus, shows what was typed."""
        name = BOXES[box][0]
        if not shown:
            # An empty box has nothing to copy: it is seen empty instead.
            self.wait_for(lambda s: None if self.box_empty(s, box)
                          else "the %s box still holds text after emptying it" % name)
            return
        problem = box_problem(self.clipboard, self.press, name, typed, shown, WAIT)
        if problem:
            self.fail(problem)

    def press(self, *keys):
        self.xdotool("key", *keys)

    def box_empty(self, screen, box):
        """No text in the box: nothing inked inside its frame but a text cursor."""
        x, y, width, height = (round(v * self.scale) for v in BOXES[box][1])
        inset = round(3 * self.scale)
        inked = [i for i in range(x + inset, x + width - inset)
                 if any(screen.ink(i, j) for j in range(y + inset, y + height - inset))]
        return len(inked) <= 2

    def screen(self):
        width, height = self.geometry(self.window)[2:]
        # The window itself: under a window manager, its place on the screen
        # as xdotool reports it leaves out the frame.
        shot = subprocess.run(["import", "-window", self.window, "png:-"], env=self.xserver.env,
                              check=True, capture_output=True).stdout
        gray = subprocess.run(["convert", "png:-", "-colorspace", "Gray", "-depth", "8", "gray:-"],
                              input=shot, check=True, capture_output=True).stdout
        self.assertEqual(len(gray), width * height)
        return picture.Screen(gray, width, height)

    # --- waiting for what the screen must show --------------------------------

    def wait_for(self, problem, timeout=WAIT):
        """Takes screenshots until problem(screen) finds nothing wrong; returns
        that screen. Fails with the last problem found after the timeout."""
        deadline = time.monotonic() + timeout
        while True:
            screen = self.screen()
            found = problem(screen)
            if found is None:
                return screen
            if time.monotonic() > deadline:
                self.fail(found)
            time.sleep(0.05)

    def assert_stays(self, problem, seconds=1.5):
        """What must not happen: for a while, no screenshot shows a problem."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            found = problem(self.screen())
            if found is not None:
                self.fail(found)
            time.sleep(0.05)

    # --- what the picture must show ------------------------------------------

    drawn_problem = staticmethod(picture.drawn_problem)
    marker_problem = staticmethod(picture.marker_problem)
    picture_problem = staticmethod(picture.picture_problem)

    def assert_nothing_drawn(self):
        return self.wait_for(self.drawn_problem)

    def assert_picture(self, mean, sd=0.6):
        return self.wait_for(lambda s: self.picture_problem(s, mean, sd))

    def assert_plot_stays(self, plot):
        # A message just closed over the picture shows there until the
        # window has painted it again, later on a busy machine.
        self.wait_for(lambda s: None if s.plot_area() == plot else "the picture changed")
        self.assert_stays(lambda s: None if s.plot_area() == plot else "the picture changed")

    def assert_ends(self, timeout):
        try:
            status = self.program.wait(timeout)
        except subprocess.TimeoutExpired:
            self.program.kill()
            self.program.wait()
            self.fail("the program did not end within %s s; it said: %s"
                      % (timeout, self.program.stderr.read().decode(errors="replace")))
        self.assertEqual(status, 0, self.program.stderr.read().decode(errors="replace"))

    def close_message(self):
        message = self.find_window("正規分布グラフ")
        self.xdotool("windowfocus", "--sync", message)
        self.xdotool("key", "Return")
        self.assertTrue(self.window_gone(message), "the message did not close")


class ProgramTest(Driver, unittest.TestCase):

    def test_starts_with_its_texts(self):
        # Retyping the starting texts changes no pixel of the boxes: so the
        # boxes showed exactly "0.6" and "5". The focus is parked on GRAF
        # both times, so no text cursor blinks in either box.
        boxes = [BOXES[TEXT1][1], BOXES[TEXT2][1]]

        def box_pixels():
            screen = self.screen()
            return [bytes(screen.data[y * screen.width + x:y * screen.width + x + w])
                    for (x, top, w, h) in boxes for y in range(top, top + h)]

        self.xdotool("windowfocus", "--sync", self.window)
        self.xdotool("key", "Tab", "Tab")  # Text1, Text2, then GRAF
        # The starting state, before anything is typed: text shown, and the
        # focus away from the boxes (no cursor: two looks alike, apart).
        previous = None
        deadline = time.monotonic() + WAIT
        while True:
            before = box_pixels()
            if before == previous and any(min(line) < 160 for line in before):
                break
            self.assertLess(time.monotonic(), deadline, "the boxes never settled")
            previous = before
            time.sleep(0.6)
        self.type_into(TEXT1, "0.6")
        self.type_into(TEXT2, "5")
        self.xdotool("key", "Tab")
        self.assert_stays(lambda s: None if box_pixels() == before else "the boxes changed")
        # The comparison can tell: another text shows.
        self.type_into(TEXT2, "6")
        self.xdotool("key", "Tab")
        self.wait_for(lambda s: "the boxes did not change" if box_pixels() == before else None)

    def test_opens_empty_at_its_size(self):
        self.assertEqual(self.geometry(self.window)[2:], (WIDTH, HEIGHT))
        self.assert_nothing_drawn()

    def test_smoke_graf_then_end(self):
        # The starting texts are 0.6 and 5: GRAF alone draws that curve.
        self.click(GRAF)
        self.assert_picture(5)
        self.click(END)
        self.assert_ends(WAIT)

    def test_mean_7_moves_the_marker(self):
        self.type_into(TEXT2, "7")
        self.click(GRAF)
        screen = self.assert_picture(7)
        self.assertFalse(screen.ink(column(5), row(0.9)))

    def test_cls_clears(self):
        self.click(GRAF)
        self.assert_picture(5)
        self.click(CLS)
        self.assert_nothing_drawn()

    def test_empty_box_brings_up_the_message(self):
        self.click(GRAF)
        before = self.assert_picture(5).plot_area()  # a picture that could change
        self.type_into(TEXT1, "")
        self.click(GRAF)
        self.close_message()
        self.assert_plot_stays(before)

    def test_return_and_enter_press_the_focused_button(self):
        self.xdotool("windowfocus", "--sync", self.window)
        self.click(TEXT2)
        self.xdotool("key", "Tab", "Return")  # GRAF
        self.assert_picture(5)
        self.xdotool("key", "Tab", "KP_Enter")  # CLS
        self.assert_nothing_drawn()

    def test_window_icon(self):
        from Xlib import X, display
        connection = display.Display(self.xserver.env["DISPLAY"])
        try:
            window = connection.create_resource_object("window", int(self.window))
            prop = window.get_full_property(connection.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
        finally:
            connection.close()
        self.assertIsNotNone(prop, "_NET_WM_ICON is not set")
        # width, height, then width * height ARGB pixels, for each size
        data, icons, i = list(prop.value), {}, 0
        while i + 2 <= len(data):
            width, height = data[i], data[i + 1]
            icons[(width, height)] = data[i + 2:i + 2 + width * height]
            i += 2 + width * height
        self.assertEqual(i, len(data))
        for size in (16, 32, 48):
            self.assertIn((size, size), icons)
        pixels = icons[(32, 32)]
        self.assertGreater(sum(1 for p in pixels if p >> 24 == 0xFF), 32 * 32 // 2, "mostly transparent")
        self.assertGreater(len(set(pixels)), 4, "no artwork")

    def test_full_width_digits_draw_the_same_picture(self):
        self.click(GRAF)
        ascii = self.assert_picture(5).plot_area()
        self.click(CLS)
        self.assert_nothing_drawn()
        self.type_into(TEXT1, "０．６", "0.6")
        self.click(GRAF)
        self.wait_for(lambda s: None if s.plot_area() == ascii else "not the same picture as for 0.6")

    def test_closing_the_window_ends_the_program(self):
        from Xlib import X, display, protocol
        self.assert_nothing_drawn()  # as a person would, see it first
        connection = display.Display(self.xserver.env["DISPLAY"])
        try:
            window = connection.create_resource_object("window", int(self.window))
            protocols = connection.intern_atom("WM_PROTOCOLS")
            delete = connection.intern_atom("WM_DELETE_WINDOW")
            event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                                 data=(32, [delete, X.CurrentTime, 0, 0, 0]))
            window.send_event(event)
            connection.sync()  # a round trip: the server has sent it on before we hang up
        finally:
            connection.close()
        self.assert_ends(WAIT)


class WindowManagerTest(Driver, unittest.TestCase):
    """What needs a window manager: focus given back when the message closes."""
    window_manager = True

    def test_focus_returns_to_the_text_to_fix(self):
        values = {TEXT1: 0.6, TEXT2: 5.0}
        for text, wrong, fixed in ((TEXT1, "abc", "2"), (TEXT2, "", "7"), (TEXT1, "-1", "0.6")):
            self.type_into(text, wrong)
            self.click(GRAF)
            self.close_message()
            # Typed straight away, with no click: it replaces what was wrong.
            self.type_here(text, fixed)
            values[text] = float(fixed)
            self.click(GRAF)
            self.assert_picture(values[TEXT2], values[TEXT1])
            self.click(CLS)


class DesktopEntryTest(Driver, unittest.TestCase):
    def test_window_class_matches_the_desktop_entry(self):
        # Docks link a window to its launcher by WM_CLASS's class part.
        from Xlib import display
        entry = os.environ.get("NORMGRAPH_DESKTOP_ENTRY")
        self.assertTrue(entry, "NORMGRAPH_DESKTOP_ENTRY names the desktop entry")
        with open(entry, encoding="utf-8") as f:
            keys = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        connection = display.Display(self.xserver.env["DISPLAY"])
        try:
            window = connection.create_resource_object("window", int(self.window))
            instance, window_class = window.get_wm_class()
        finally:
            connection.close()
        self.assertEqual(window_class, keys.get("StartupWMClass"), (instance, window_class))


class GtkLookTest(Driver, unittest.TestCase):
    """Under the GTK look GNOME gives Qt programs, whose UI font is 10 pt."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.home = tempfile.mkdtemp(prefix="normgraph-gtk-")
        os.makedirs(os.path.join(cls.home, "gtk-3.0"))
        with open(os.path.join(cls.home, "gtk-3.0", "settings.ini"), "w") as f:
            f.write("[Settings]\ngtk-font-name=Sans 10\n")
        cls.extra_env = {"QT_QPA_PLATFORMTHEME": "gtk3", "XDG_CONFIG_HOME": cls.home}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.home, ignore_errors=True)
        super().tearDownClass()

    def test_range_hint_shows_every_glyph(self):
        # The layout grew with the font, as one: the hint's place is its
        # designed one at the window's scale.
        width, height = self.geometry(self.window)[2:]
        scale = width / picture.WIDTH
        self.assertGreater(scale, 1.02, "the window did not grow with the 10 pt font")
        left, top = round(152 * scale), round(32 * scale)
        right, bottom = left + math.ceil(33 * scale), top + math.ceil(17 * scale)
        screen = self.wait_for(lambda s: None if any(
            s.ink(x, y) for x in range(left, right) for y in range(top, bottom)) else "no hint")
        problem = picture.range_hint_problem(screen, left, top, right, bottom)
        if problem:
            self.fail(problem)


class StartupFailureTest(unittest.TestCase):
    def run_program(self, env):
        result = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 1, result.stderr)  # an exit status, not an abort
        return result.stderr.strip().splitlines()

    def test_says_it_needs_a_display(self):
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        lines = self.run_program(env)
        self.assertEqual(len(lines), 1, lines)
        self.assertIn("display", lines[0])
        self.assertIn("xvfb-run", lines[0])

    def test_an_unusable_platform_is_named(self):
        # A display that works, and a platform plugin that cannot be had.
        with XServer() as xserver:
            lines = self.run_program(dict(xserver.env, QT_QPA_PLATFORM="bogus"))
        self.assertIn(len(lines), (1, 2), lines)
        self.assertIn("bogus", lines[0])
        self.assertNotIn("xvfb-run", "\n".join(lines))


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1] + sys.argv[2:], verbosity=2)
