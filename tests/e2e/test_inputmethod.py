#!/usr/bin/env python3
"""Numbers typed through a real Japanese input method: fcitx5 with Mozc, and
Qt's fcitx5 front end, in a private Xvfb.

The program, fcitx5 and Mozc run in a D-Bus session of their own. Mozc's
server refuses to run as root, so when the test runs as root it makes an
unprivileged user for that session and removes it afterwards. The test itself
only types real keys (xdotool) and reads the screen (ImageMagick's import).

With the input method on, Mozc turns "0.75" into "０。７５" while composing;
Return commits it, and the box must then show exactly what it shows when
"0.75" is typed with the input method off, and GRAF draw the same picture.

Usage: test_inputmethod.py PROGRAM [unittest arguments]
"""
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from harness import picture
from harness.design import centre, place
from harness.keyboard import Clipboard, box_problem
from harness.waiting import until
from harness.xserver import XServer

PROGRAM = None  # set from the command line

# The boxes and buttons at their designed places (logical pixels): the
# designed font of Xvfb's desktop needs no larger layout.
TEXT1 = place("Text1")
TEXT2 = place("Text2")
NAMES = {TEXT1: "standard deviation", TEXT2: "mean"}  # as a failure names them
GRAF = centre("Command1")
CLS = centre("Command2")

# fcitx5 with the US keyboard and Mozc, and only the add-ons the test needs.
PROFILE = """[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
"""
ADDONS = "mozc,keyboard,dbus,dbusfrontend,xim"


def centre(box):
    return box[0] + box[2] // 2, box[1] + box[3] // 2


class Session:
    """A user's desktop session: its own home, D-Bus session bus and fcitx5."""

    def __init__(self, display):
        self.user = None
        if os.geteuid() == 0:
            self.user = "normgraph-im-%d" % os.getpid()
            subprocess.run(["useradd", "--create-home", "--shell", "/bin/sh", self.user], check=True)
            self.home = pwd.getpwnam(self.user).pw_dir
        else:
            self.home = tempfile.mkdtemp(prefix="normgraph-im-")
        self.runtime = os.path.join(self.home, "runtime")
        os.makedirs(os.path.join(self.home, ".config", "fcitx5"), exist_ok=True)
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        with open(os.path.join(self.home, ".config", "fcitx5", "profile"), "w") as f:
            f.write(PROFILE)
        # The program where the user can run it, whatever the build folder's rights.
        self.program = os.path.join(self.home, "normgraph")
        shutil.copy(PROGRAM, self.program)
        if self.user:
            subprocess.run(["chown", "-R", "%s:" % self.user, self.home], check=True)
        self.env = {
            "HOME": self.home,
            "PATH": "/usr/bin:/bin",
            "DISPLAY": display,
            "XDG_RUNTIME_DIR": self.runtime,
            "LANG": "C.UTF-8",
            "QT_IM_MODULE": "fcitx",
            "XMODIFIERS": "@im=fcitx",
        }
        # A sanitizer build's options reach the program too.
        self.env.update({k: v for k, v in os.environ.items() if k.endswith("SAN_OPTIONS")})
        bus = self.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"])
        address, self.bus_pid = bus.split()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.fcitx = self.start(["fcitx5", "--disable=all", "--enable=" + ADDONS, "--replace"])

    def as_user(self):
        return {"user": self.user} if self.user else {}

    def run(self, command):
        return subprocess.run(
            command, env=self.env, check=True, capture_output=True, text=True, **self.as_user()
        ).stdout

    def start(self, command):
        return subprocess.Popen(
            command, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, **self.as_user()
        )

    def input_method_state(self):
        """fcitx5-remote's answer: 0 none, 1 off, 2 on; None before fcitx5 answers."""
        # A bus that takes the call and never answers it would hold the test
        # past its time: a question unanswered in a few seconds is no answer.
        try:
            answer = subprocess.run(
                ["fcitx5-remote"], env=self.env, capture_output=True, text=True, timeout=5, **self.as_user()
            )
        except subprocess.TimeoutExpired:
            return None
        return int(answer.stdout) if answer.returncode == 0 and answer.stdout.strip().isdigit() else None

    def stop(self):
        # Everything the session started, Mozc's server among them.
        if self.user:
            subprocess.run(["pkill", "-KILL", "-u", self.user])
            time.sleep(0.2)
            subprocess.run(["userdel", "--remove", self.user], stderr=subprocess.DEVNULL)
        else:
            for process in (self.fcitx,):
                process.kill()
                process.wait()
            subprocess.run(["kill", self.bus_pid])
            subprocess.run(["pkill", "-KILL", "-f", "^/usr/lib/mozc/mozc_server"])
            shutil.rmtree(self.home, ignore_errors=True)
        self.fcitx.stderr.close()


class InputMethodTest(unittest.TestCase):
    def setUp(self):
        self.xserver = XServer()
        self.addCleanup(self.xserver.stop)
        self.clipboard = Clipboard(self.xserver.display)
        self.addCleanup(self.clipboard.close)
        self.session = Session(self.xserver.display)
        self.addCleanup(self.session.stop)
        self.program = self.session.start([self.session.program])
        self.addCleanup(self.program.stderr.close)
        self.window = self.find_window("Form1")

    def xdotool(self, *args):
        return subprocess.run(
            ["xdotool", *args], env=self.xserver.env, check=True, capture_output=True, text=True
        ).stdout

    def alive(self):
        return self.program.poll() is None

    def find_window(self, name):
        found = until(lambda: self.xserver.windows("^%s$" % name), self.alive, interval=0.1)
        if not found:
            self.fail(
                "the program ended: %s" % self.program.stderr.read().decode(errors="replace")
                if not self.alive()
                else "no window named %s" % name
            )
        return found[0]

    def click(self, place):
        self.xdotool("mousemove", "--window", self.window, str(place[0]), str(place[1]), "click", "1")

    def screen(self):
        return picture.Screen(self.xserver.grey_shot(self.window), picture.WIDTH, picture.HEIGHT)

    def pixels(self, screen, box):
        x, y, width, height = box
        return [screen.gray(i, j) for j in range(y, y + height) for i in range(x, x + width)]

    def until(self, problem, what):
        """Screenshots until problem(screen) is None; returns that screen."""
        last = [None, None]

        def fine():
            last[0] = self.screen()
            last[1] = problem(last[0])
            return last[0] if last[1] is None else None

        screen = until(fine, self.alive, interval=0.2)
        if screen is None:
            # What the screen showed, for whoever reads the failure.
            shot = os.path.abspath("inputmethod-failure.pgm")
            with open(shot, "wb") as f:
                f.write(b"P5 %d %d 255\n" % (last[0].width, last[0].height) + last[0].data)
            self.fail("waited in vain for %s: %s (the screen: %s)" % (what, last[1], shot))
        return screen

    def assert_holds(self, box, typed, shown):
        """Waits until the typed keys have arrived; fails if the box then
        holds other than what it must show."""
        problem = box_problem(
            self.clipboard, lambda *keys: self.xdotool("key", *keys), NAMES[box], typed, shown, self.alive
        )
        if problem:
            self.fail(problem)

    def input_method(self, on):
        """Switches the focused box's input method on or off, and waits until it is."""
        self.session.run(["fcitx5-remote", "-o" if on else "-c"])
        if not until(lambda: self.session.input_method_state() == (2 if on else 1), self.alive, interval=0.1):
            self.fail("the input method did not switch %s" % ("on" if on else "off"))

    def type_number(self, box, keys, composing):
        """Types keys into the box with the input method on, and commits them."""
        self.click(centre(box))
        self.xdotool("key", "ctrl+a", "BackSpace")
        # fcitx5 answers once the box's input context has reached it.
        if not until(lambda: self.session.input_method_state() in (1, 2), self.alive, interval=0.1):
            self.fail("fcitx5 did not answer")
        self.input_method(True)
        self.xdotool("type", "--delay", "80", keys)
        # Mozc composes in full-width: the box shows something else than the
        # plain text it will hold.
        self.until(
            lambda s: None if self.pixels(s, box) != composing[box] else "still plain", "the composition of %r" % keys
        )
        self.xdotool("key", "Return")
        self.input_method(False)
        self.assert_holds(box, keys, keys)

    def test_numbers_typed_with_mozc_show_plain_and_draw_their_curve(self):
        # With the input method off: the boxes, their picture.
        plain = {}
        for box, text in ((TEXT1, "0.75"), (TEXT2, "4.5")):
            self.click(centre(box))
            self.xdotool("key", "ctrl+a", "BackSpace")
            self.xdotool("type", "--delay", "30", text)
            self.assert_holds(box, text, text)
        self.click(GRAF)
        screen = self.until(lambda s: picture.picture_problem(s, 4.5, 0.75), "the curve of 0.75 at 4.5")
        plain = {box: self.pixels(screen, box) for box in (TEXT1, TEXT2)}
        drawn = screen.plot_area()

        self.click(CLS)
        self.until(picture.drawn_problem, "a cleared picture")
        # With it on: "０。７５" and "４。５" composed, committed with Return.
        self.type_number(TEXT1, "0.75", plain)
        self.type_number(TEXT2, "4.5", plain)
        # GRAF from the keyboard, whose keys pass through the input method
        # too: a click can lose its release to the input method's candidate
        # popup closing under the pointer.
        self.xdotool("key", "--delay", "100", "Tab", "Return")

        def same(s):
            if self.pixels(s, TEXT1) != plain[TEXT1] or self.pixels(s, TEXT2) != plain[TEXT2]:
                return "the boxes do not show 0.75 and 4.5 as typed plain"
            return None if s.plot_area() == drawn else "not the picture of 0.75 at 4.5"

        self.until(same, "the plain numbers and their picture")
        self.assertIsNone(self.program.poll(), "the program ended")


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
