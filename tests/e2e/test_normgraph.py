#!/usr/bin/env python3
"""The built program end to end, the way a person meets it.

Runs normgraph in its own Xvfb and drives it as harness.driver does: only
real input events, and only the screen read back. Closing a window is the one
thing xdotool cannot do politely; that goes through python-xlib, with the
WM_DELETE_WINDOW message a window manager sends.

Usage: test_normgraph.py PROGRAM [unittest arguments]
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from harness import picture
from harness.driver import BOXES, CLS, END, GRAF, TEXT1, TEXT2, Driver
from harness.picture import HEIGHT, WIDTH
from harness.waiting import remaining, until
from harness.xserver import XServer

PROGRAM = None  # set from the command line


class Program(Driver):
    """The program named on the command line."""

    def command(self):
        return [PROGRAM]


class ProgramTest(Program, unittest.TestCase):
    def test_starts_with_its_texts(self):
        # Retyping the starting texts changes no pixel of the boxes: so the
        # boxes showed exactly "0.6" and "5". The focus is parked on GRAF
        # both times, so no text cursor blinks in either box.
        boxes = [BOXES[TEXT1][1], BOXES[TEXT2][1]]

        def box_pixels():
            screen = self.screen()
            return [
                bytes(screen.data[y * screen.width + x : y * screen.width + x + w])
                for (x, top, w, h) in boxes
                for y in range(top, top + h)
            ]

        self.xdotool("windowfocus", "--sync", self.window)
        self.xdotool("key", "Tab", "Tab")  # Text1, Text2, then GRAF
        # The starting state, before anything is typed: text shown, and the
        # focus away from the boxes (no cursor: two looks alike, apart).
        looks = [None]

        def settled():
            previous, looks[0] = looks[0], box_pixels()
            return looks[0] == previous and any(min(line) < 160 for line in looks[0])

        self.assertTrue(until(settled, self.alive, interval=0.6), "the boxes never settled")
        before = looks[0]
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
        self.assert_ends()

    def test_mean_7_moves_the_marker(self):
        self.type_into(TEXT2, "7")
        self.click(GRAF)
        screen = self.assert_picture(7)
        self.assertFalse(screen.ink(screen.column(5), screen.row(0.9)))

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
            icons[(width, height)] = data[i + 2 : i + 2 + width * height]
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
            event = protocol.event.ClientMessage(
                window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0])
            )
            window.send_event(event)
            connection.sync()  # a round trip: the server has sent it on before we hang up
        finally:
            connection.close()
        self.assert_ends()


class WindowManagerTest(Program, unittest.TestCase):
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


class DesktopEntryTest(Program, unittest.TestCase):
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


class GtkLookTest(Program, unittest.TestCase):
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
        screen = self.wait_for(
            lambda s: None if any(s.ink(x, y) for x in range(left, right) for y in range(top, bottom)) else "no hint"
        )
        problem = picture.range_hint_problem(screen, left, top, right, bottom)
        if problem:
            self.fail(problem)


class StartupFailureTest(unittest.TestCase):
    def run_program(self, env):
        result = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=remaining())
        self.assertEqual(result.returncode, 1, result.stderr)  # an exit status, not an abort
        return result.stderr.strip().splitlines()

    def test_says_it_needs_a_display(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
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
