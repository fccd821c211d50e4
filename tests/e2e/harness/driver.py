"""Driving the built program in a private X server, as a person does: real
input events (xdotool: pointer moves, clicks, typing, keys), and only the
screen read back (screenshots with ImageMagick's import, windows found with
xdotool search).
"""
import subprocess
import time

from . import picture
from .design import centre, place
from .expected import TEXTS
from .keyboard import Clipboard, box_problem, map_full_width_keys
from .waiting import remaining, until
from .xserver import XServer

# Buttons and boxes, at the centres of their designed places (logical pixels).
TEXT1 = centre("Text1")
TEXT2 = centre("Text2")
# The boxes as a failure names them, and their designed places.
BOXES = {TEXT1: ("standard deviation", place("Text1")), TEXT2: ("mean", place("Text2"))}
GRAF = centre("Command1")
CLS = centre("Command2")
END = centre("Command3")


class Driver:
    """Starts the program in a private X server for each test, and drives it.
    A test class names the program's command line (command())."""

    xserver = None
    window_manager = False
    extra_env = {}  # what a test's desktop adds to the program's environment
    scale = 1  # of the layout, from the design's
    marker_either_side = False  # whether the marker may stand beside x's column (picture.marker_problem)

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
        self.program = subprocess.Popen(
            self.command(),
            env=dict(self.xserver.env, **self.extra_env),
            stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE,
        )
        self.addCleanup(self.stop_program)
        self.window = self.find_window("Form1")

    def command(self):
        raise NotImplementedError

    def alive(self):
        return self.program.poll() is None

    def said(self):
        """What the ended program wrote to its standard error."""
        return self.program.stderr.read().decode(errors="replace")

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
        return subprocess.run(
            ["xdotool", *args], env=self.xserver.env, check=True, capture_output=True, text=True
        ).stdout

    def find_window(self, name):
        """The program's window of this title, once shown."""
        found = until(lambda: self.xserver.windows("^%s$" % name), self.alive)
        if not found:
            self.fail("the program ended: %s" % self.said() if not self.alive() else "no window named %s" % name)
        return found[0]

    def window_gone(self, window):
        return bool(until(lambda: window not in self.xserver.windows(".")))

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
            self.wait_for(
                lambda s: None if self.box_empty(s, box) else "the %s box still holds text after emptying it" % name
            )
            return
        problem = box_problem(self.clipboard, self.press, name, typed, shown, self.alive)
        if problem:
            self.fail(problem)

    def press(self, *keys):
        self.xdotool("key", *keys)

    def box_empty(self, screen, box):
        """No text in the box: nothing inked inside its frame but a text cursor."""
        x, y, width, height = (round(v * self.scale) for v in BOXES[box][1])
        inset = round(3 * self.scale)
        inked = [
            i
            for i in range(x + inset, x + width - inset)
            if any(screen.ink(i, j) for j in range(y + inset, y + height - inset))
        ]
        return len(inked) <= 2

    def screen(self):
        width, height = self.geometry(self.window)[2:]
        # The window itself: under a window manager, its place on the screen
        # as xdotool reports it leaves out the frame.
        gray = self.xserver.grey_shot(self.window)
        self.assertEqual(len(gray), width * height)
        return picture.Screen(gray, width, height)

    # --- waiting for what the screen must show --------------------------------

    def wait_for(self, problem):
        """Takes screenshots until problem(screen) finds nothing wrong; returns
        that screen. Fails with the last problem found when the program has
        ended or the test's time is up."""
        last = [None]

        def fine():
            screen = self.screen()
            last[0] = problem(screen)
            return screen if last[0] is None else None

        screen = until(fine, self.alive)
        if screen is None:
            self.fail(last[0] if self.alive() else "the program ended (%s): %s" % (last[0], self.said()))
        return screen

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

    def picture_problem(self, screen, mean, sd):
        return picture.picture_problem(screen, mean, sd, self.marker_either_side)

    def assert_nothing_drawn(self):
        return self.wait_for(self.drawn_problem)

    def assert_picture(self, mean, sd=0.6):
        return self.wait_for(lambda s: self.picture_problem(s, mean, sd))

    def assert_plot_stays(self, plot):
        # A message just closed over the picture shows there until the
        # window has painted it again, later on a busy machine.
        self.wait_for(lambda s: None if s.plot_area() == plot else "the picture changed")
        self.assert_stays(lambda s: None if s.plot_area() == plot else "the picture changed")

    def assert_ends(self):
        """The program ends, by itself, with success."""
        try:
            status = self.program.wait(remaining())
        except subprocess.TimeoutExpired:
            self.program.kill()
            self.program.wait()
            self.fail("the program did not end; it said: %s" % self.said())
        self.assertEqual(status, 0, self.said())

    def close_message(self):
        message = self.find_window(TEXTS["programTitle"])
        self.xdotool("windowfocus", "--sync", message)
        self.xdotool("key", "Return")
        self.assertTrue(self.window_gone(message), "the message did not close")
