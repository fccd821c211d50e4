#!/usr/bin/env python3
"""normgraph.exe end to end under Wine, the way a person on Windows meets it.

The same driver as the Linux end-to-end test (harness.driver):
its own Xvfb with a window manager, real input events from xdotool,
screenshots read with the same picture checks. Wine shows the window in the
X server, on a Japanese Windows' desktop (scripts/wine-run: Yu Gothic UI at
9 pt), for which the layout is the design scaled as one: the places clicked
and the picture's landmarks are scaled with it. Every test runs at Windows'
display scaling of 100 %, 125 % and 150 % (96, 120 and 144 DPI).

Usage: test_wine.py WINE-RUN PROGRAM.exe|SHORTCUT.lnk [unittest arguments]

A shortcut is started as Windows' Start menu starts it, in the Wine prefix
WINEPREFIX names, where its program is installed. Without a shortcut the
tests share a new prefix.
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from harness import picture
from harness.design import place
from harness.driver import CLS, END, GRAF, TEXT1, TEXT2, Driver
from harness.keyboard import Offer
from harness.waiting import remaining

WINE_RUN = PROGRAM = None  # set from the command line

# The buttons' designed places (logical pixels) and their captions' glyphs;
# the range hint's place.
BUTTONS = {"ＧＲＡＦ": place("Command1"), "ＣＬＳ": place("Command2"), "ＥＮＤ": place("Command3")}
HINT = place("Label3")


class WineTest(Driver, unittest.TestCase):
    window_manager = True  # Wine's windows are then the client area alone
    dpi = 96  # Windows' display scaling: 100 %
    marker_either_side = True  # the window is scaled: x can fall on a pixel's edge

    def command(self):
        if PROGRAM.endswith(".lnk"):
            # `start` returns once the program is started; the program has
            # ended once the prefix's server has, which waits for it.
            return ["sh", "-c", '"$0" start /unix "$1" && wineserver -w', WINE_RUN, PROGRAM]
        return [WINE_RUN, PROGRAM]

    def setUp(self):
        self.extra_env = {"WINEPREFIX": self.prefix}
        super().setUp()
        # The design, scaled as one for the UI font: the picture fills it.
        self.scale = self.geometry(self.window)[2] / picture.WIDTH

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if PROGRAM.endswith(".lnk"):
            cls.prefix_dir, cls.prefix = None, os.environ["WINEPREFIX"]
            return
        cls.prefix_dir = tempfile.mkdtemp(prefix="normgraph-wine-")
        cls.prefix = os.path.join(cls.prefix_dir, "prefix")
        # Made once, before any test: that takes Wine a while.
        env = dict(cls.xserver.env, WINEPREFIX=cls.prefix, NORMGRAPH_WINE_DPI=str(cls.dpi))
        subprocess.run([WINE_RUN, "cmd", "/c", "exit"], env=env, check=True, capture_output=True, timeout=remaining())

    @classmethod
    def tearDownClass(cls):
        if cls.prefix_dir:
            shutil.rmtree(cls.prefix_dir, ignore_errors=True)
        super().tearDownClass()

    def end_program(self):
        # The program itself runs in Wine's processes, which end with the prefix's server.
        super().end_program()
        subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=self.prefix))
        subprocess.run(["wineserver", "-w"], env=dict(os.environ, WINEPREFIX=self.prefix))

    def click(self, place):
        super().click((round(place[0] * self.scale), round(place[1] * self.scale)))

    def place(self, designed):
        x, y, width, height = designed
        return (
            round(x * self.scale),
            round(y * self.scale),
            round((x + width) * self.scale),
            round((y + height) * self.scale),
        )

    def test_window_scaled_as_one(self):
        width, height = self.geometry(self.window)[2:]
        # The 9 pt font at the display's scale, at least.
        self.assertGreaterEqual(width, picture.WIDTH * self.dpi / 96)
        self.assertAlmostEqual(height / picture.HEIGHT, self.scale, delta=2 / picture.HEIGHT)
        self.assert_nothing_drawn()

    def test_every_text_whole(self):
        def problem(screen):
            # Inside each button, clear of its frame: every glyph of its caption.
            inset = math.ceil(4 * self.scale)
            for caption, designed in BUTTONS.items():
                left, top, right, bottom = self.place(designed)
                glyphs = screen.ink_runs(left + inset, top + inset, right - inset, bottom - inset)
                if len(glyphs) != len(caption):
                    return "%s shows glyphs at columns %s" % (caption, glyphs)
            return picture.range_hint_problem(screen, *self.place(HINT))

        self.wait_for(problem)

    def test_picture_crisp_at_the_scale(self):
        # Drawn for the display's pixels, not stretched to them: across a
        # line every pixel is paper or ink, none grey, and the line is as
        # thick as the scale makes one pixel.
        self.click(GRAF)
        screen = self.assert_picture(5)
        thickest = math.ceil(self.dpi / 96)
        axis, marker = screen.row(0), screen.column(5)
        across = {
            "the axis at x = %s" % x: [screen.gray(screen.column(x), y) for y in range(axis - 6, axis + 7)]
            for x in (0.3, 9.7)
        }
        across["the marker"] = [screen.gray(x, screen.row(0.9)) for x in range(marker - 6, marker + 7)]
        for line, grays in across.items():
            inked = sum(1 for g in grays if g < 64)
            self.assertTrue(all(g < 64 or g > 200 for g in grays), "%s is smeared: %s" % (line, grays))
            self.assertTrue(1 <= inked <= thickest, "%s is %d pixels thick: %s" % (line, inked, grays))

    def test_graf_cls_end(self):
        # The starting texts are 0.6 and 5: GRAF alone draws that curve.
        self.click(GRAF)
        self.assert_picture(5)
        self.click(CLS)
        self.assert_nothing_drawn()
        self.click(END)
        self.assert_ends()

    def paste_into(self, box, text, shown):
        """Clicks into the box and pastes the text in place of what it holds,
        as copied from another program; then waits until the box shows it."""
        offer = Offer(self.xserver.display, text)
        try:
            self.type_into(box, "")
            self.press("ctrl+v")
            # Pasted once the box shows text: only then may the check's copy
            # take the clipboard from the offer.
            self.wait_for(lambda s: "nothing was pasted" if self.box_empty(s, box) else None)
        finally:
            offer.close()
        self.wait_for_box(box, text, shown)

    def test_typed_numbers(self):
        self.type_into(TEXT1, "0.8")
        self.type_into(TEXT2, "3.5")
        self.click(GRAF)
        self.assert_picture(3.5, 0.8)

    def test_full_width_digits_pasted(self):
        # Wine takes full-width digits from no key, not even keys mapped for
        # them before it starts ("０．８" leaves "0" in the box): a Japanese
        # text they are copied from is how they reach a box here.
        self.paste_into(TEXT1, "０．８", "0.8")
        self.paste_into(TEXT2, "３．５", "3.5")
        self.click(GRAF)
        self.assert_picture(3.5, 0.8)

    def test_empty_box_brings_up_the_message(self):
        self.click(GRAF)
        before = self.assert_picture(5).plot_area()
        self.type_into(TEXT1, "")
        self.click(GRAF)
        self.close_message()
        self.assert_plot_stays(before)


class WineTest120(WineTest):
    dpi = 120  # 125 %


class WineTest144(WineTest):
    dpi = 144  # 150 %


if __name__ == "__main__":
    WINE_RUN = os.path.abspath(sys.argv[1])
    PROGRAM = os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
