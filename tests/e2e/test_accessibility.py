#!/usr/bin/env python3
"""The built program driven through AT-SPI, the way a screen reader or a
switch-access tool drives it: the whole tree read (roles, names, texts,
descriptions), the boxes typed into through EditableText, the buttons pressed
through Action, the messages read and closed with their OK button. Only the
picture is checked by its pixels, against the same landmarks as the X test.

It runs on either window system, in a private server:
  x        Xvfb; the window shot with ImageMagick's import
  wayland  headless weston, natively through Qt's Wayland platform; the
           screen shot with weston-screenshooter

Usage: test_accessibility.py x|wayland PROGRAM [unittest arguments]

It runs itself in a D-Bus session of its own (dbus-run-session), where the
accessibility bus starts on demand, with a runtime directory of its own: the
accessibility bus's socket lives there, and two runs at once must not share it.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from harness import picture
from harness.expected import MESSAGES, TEXTS, told
from harness.waiting import remaining, until

PROGRAM = None  # set from the command line
DESKTOP = None


def gray(png, trim):
    """A PNG as 8-bit grey levels, cut to what is not background if asked."""
    cut = ["-trim", "+repage"] if trim else []
    size = subprocess.run(
        ["convert", "png:-", *cut, "-format", "%w %h", "info:"], input=png, check=True, capture_output=True
    ).stdout.split()
    data = subprocess.run(
        ["convert", "png:-", *cut, "-colorspace", "Gray", "-depth", "8", "gray:-"],
        input=png,
        check=True,
        capture_output=True,
    ).stdout
    return picture.Screen(data, int(size[0]), int(size[1]))


class XDesktop:
    def __init__(self):
        from harness.xserver import XServer

        self.server = XServer()
        self.env = self.server.env

    def client_area(self):
        found = self.server.windows("^Form1$")
        if not found:
            return None
        png = subprocess.run(
            ["import", "-window", found[0], "png:-"], env=self.env, check=True, capture_output=True
        ).stdout
        return gray(png, trim=False)

    def stop(self):
        self.server.stop()


class WaylandDesktop:
    def __init__(self):
        from harness.weston import WestonServer

        self.server = WestonServer()
        self.env = self.server.env

    def client_area(self):
        # The window is all that is not the black background.
        return gray(self.server.screenshot(), trim=True)

    def stop(self):
        self.server.stop()


def descendants(node):
    yield node
    for child in node:
        if child is not None:  # one going away as the tree is walked
            yield from descendants(child)


def text_of(node):
    if "Text" not in pyatspi.listInterfaces(node):
        return None
    return node.queryText().getText(0, -1)


def actions_of(node):
    if "Action" not in pyatspi.listInterfaces(node):
        return []
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


class AccessibilityTest(unittest.TestCase):
    desktop = None

    @classmethod
    def setUpClass(cls):
        cls.desktop = DESKTOP()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.stop()

    def setUp(self):
        self.descriptions = []  # this program's description changes, as announced
        self.listener = self.heard
        pyatspi.Registry.registerEventListener(self.listener, "object:property-change:accessible-description")
        self.addCleanup(
            pyatspi.Registry.deregisterEventListener, self.listener, "object:property-change:accessible-description"
        )
        env = dict(self.desktop.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.program = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.addCleanup(self.stop_program)
        self.app = self.until(self.find_app, "the program on the accessibility bus")
        self.frame = self.until(lambda: self.top_level(pyatspi.ROLE_FRAME), "its window")

    def heard(self, event):
        try:  # an earlier test's program may still be heard from
            if event.source.get_process_id() == self.program.pid:
                self.descriptions.append(event.source.description)
        except GLib.Error:
            pass

    def stop_program(self):
        if self.program.poll() is None:
            self.program.kill()
        self.program.wait()
        self.program.stderr.close()

    # --- waiting, with the bus's events delivered meanwhile -------------------

    def until(self, found, what, why=None):
        """Waits until found() gives something, and gives that; fails when the
        program ends or the test's time is up, saying why() where given."""
        context = GLib.MainContext.default()

        def look():
            while context.iteration(False):
                pass
            try:
                return found()
            except GLib.Error:  # the object went away while being read
                return None

        result = until(look, lambda: self.program.poll() is None)
        if result:
            return result
        if self.program.poll() is not None:
            self.fail(
                "the program ended, waiting for %s: %s" % (what, self.program.stderr.read().decode(errors="replace"))
            )
        self.fail(why() if why else "waited in vain for %s" % what)

    def find_app(self):
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == self.program.pid:
                    return app
            except GLib.Error:  # an earlier test's program, gone but still listed
                continue
        return None

    def top_level(self, role):
        return next((child for child in self.app if child is not None and child.getRole() == role), None)

    def control(self, role, name):
        return next(node for node in descendants(self.frame) if node.getRole() == role and node.name == name)

    def graphic(self):
        return self.control(pyatspi.ROLE_IMAGE, TEXTS["pictureName"])

    def press(self, name, within=None):
        node = next(
            n for n in descendants(within or self.frame) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == name
        )
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        self.assertTrue(action.doAction(names.index("Press")))

    def type_into(self, name, text, shown=None):
        """Sets the box's text; it then shows `shown` (by default the text itself)."""
        box = self.control(pyatspi.ROLE_TEXT, name)
        self.assertTrue(box.queryEditableText().setTextContents(text))
        shown = text if shown is None else shown
        self.until(
            lambda: text_of(box) == shown,
            "%r in %s" % (shown, name),
            why=lambda: "the %s box holds %r after typing %r" % (name, text_of(box), text),
        )

    def described(self, description):
        """Waits until the graphic says this and that change was announced."""
        self.until(
            lambda: self.graphic().description == description
            and self.descriptions
            and self.descriptions[-1] == description,
            "the description %r, announced" % description,
        )

    def screen_shows(self, problem):
        """Waits for a screenshot of the client area in which problem finds
        nothing wrong."""
        last = ["no window"]

        def fine():
            screen = self.desktop.client_area()
            if screen is None or (screen.width, screen.height) != (picture.WIDTH, picture.HEIGHT):
                last[0] = "the client area is not %dx%d" % (picture.WIDTH, picture.HEIGHT)
                return False
            last[0] = problem(screen)
            return last[0] is None

        try:
            self.until(fine, "the picture expected")
        except AssertionError as failed:
            raise AssertionError("%s: %s" % (failed, last[0])) from None

    def read_message(self):
        """The message box's text, read as a screen reader reads an alert;
        then closed with its OK button."""
        alert = self.until(lambda: self.top_level(pyatspi.ROLE_ALERT), "a message")
        self.assertEqual(alert.name, TEXTS["programTitle"])
        texts = [text_of(node) for node in descendants(alert) if node.getRole() == pyatspi.ROLE_LABEL and text_of(node)]
        self.press("OK", within=alert)
        self.until(lambda: self.top_level(pyatspi.ROLE_ALERT) is None, "the message to close")
        return texts

    # --- the tests ---------------------------------------------------------------

    def tree(self):
        # Roles compared as roles: their names differ between AT-SPI versions.
        return [
            (node.getRole(), node.name, node.description, text_of(node), actions_of(node))
            for node in descendants(self.frame)
        ]

    def print_tree(self, when):
        print("  %s:" % when)
        for node in descendants(self.frame):
            text = text_of(node)
            print(
                "    %s %r, description %r%s"
                % (node.getRoleName(), node.name, node.description, "" if text is None else ", text %r" % text)
            )

    def test_the_tree_as_a_screen_reader_reads_it(self):
        press = ["Press", "SetFocus"]
        expected = [
            (pyatspi.ROLE_FRAME, "Form1", "", None, []),
            (pyatspi.ROLE_IMAGE, TEXTS["pictureName"], TEXTS["nothingDrawn"], None, []),
            (pyatspi.ROLE_LABEL, "標準偏差値＝", "", "標準偏差値＝", []),
            (pyatspi.ROLE_TEXT, "標準偏差値", "", "0.6", ["SetFocus"]),
            (pyatspi.ROLE_LABEL, "平均値＝", "", "平均値＝", []),
            (pyatspi.ROLE_LABEL, "１～９", "", "１～９", []),
            (pyatspi.ROLE_TEXT, "平均値", "１～９", "5", ["SetFocus"]),
            (pyatspi.ROLE_PUSH_BUTTON, "ＧＲＡＦ", "", None, press),
            (pyatspi.ROLE_PUSH_BUTTON, "ＣＬＳ", "", None, press),
            (pyatspi.ROLE_PUSH_BUTTON, "ＥＮＤ", "", None, press),
        ]
        self.assertEqual(self.tree(), expected)
        # The labels name their boxes, both ways.
        for label, box in (("標準偏差値＝", "標準偏差値"), ("平均値＝", "平均値")):
            labelled = [
                target.name
                for relation in self.control(pyatspi.ROLE_TEXT, box).getRelationSet()
                if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                for target in (relation.getTarget(i) for i in range(relation.getNTargets()))
            ]
            self.assertEqual(labelled, [label])
        print()
        self.print_tree("before GRAF")

        self.press("ＧＲＡＦ")
        self.described(told("0.6", "5", "0.6649"))
        expected[1] = (pyatspi.ROLE_IMAGE, TEXTS["pictureName"], told("0.6", "5", "0.6649"), None, [])
        self.assertEqual(self.tree(), expected)
        self.print_tree("after GRAF")

    def test_graf_cls_and_end_through_actions(self):
        self.press("ＧＲＡＦ")
        self.described(told("0.6", "5", "0.6649"))
        self.screen_shows(lambda s: picture.picture_problem(s, 5, 0.6))

        self.press("ＣＬＳ")
        self.described(TEXTS["nothingDrawn"])
        self.screen_shows(picture.drawn_problem)

        # Typed through EditableText, full-width digits as an input method
        # gives them: the box shows them plain.
        self.type_into("標準偏差値", "１", "1")
        self.type_into("平均値", "3")
        self.press("ＧＲＡＦ")
        # 1 / sqrt(2 pi) = 0.398942
        self.described(told("1", "3", "0.3989"))
        self.screen_shows(lambda s: picture.picture_problem(s, 3, 1))

        self.press("ＥＮＤ")
        self.assertEqual(self.program.wait(remaining()), 0, self.program.stderr.read().decode(errors="replace"))

    # From Qt 6.8 the toolkit announces: a screen reader hears what each
    # command changed, alone, as the page's live region tells it.
    @unittest.skipIf(
        tuple(int(part) for part in os.environ.get("NORMGRAPH_QT_VERSION", "0").split(".")[:2]) < (6, 8),
        "this toolkit has no announcements: a screen reader hears the new description",
    )
    def test_each_command_announces_what_it_changed(self):
        announced = []

        def heard(event):
            try:
                if event.source.get_process_id() == self.program.pid:
                    announced.append(event.any_data)
            except GLib.Error:
                pass

        pyatspi.Registry.registerEventListener(heard, "object:announcement")
        self.addCleanup(pyatspi.Registry.deregisterEventListener, heard, "object:announcement")
        first = told("0.6", "5", "0.6649")
        for what, act, expected in [
            ("ＧＲＡＦ", lambda: self.press("ＧＲＡＦ"), first),
            ("the same ＧＲＡＦ", lambda: self.press("ＧＲＡＦ"), TEXTS["alreadyDrawn"]),
            ("ＣＬＳ", lambda: self.press("ＣＬＳ"), TEXTS["cleared"]),
        ]:
            count = len(announced)
            act()
            self.until(lambda: len(announced) > count, "an announcement after %s" % what)
            self.assertEqual(announced[count:], [expected], what)

    def test_messages_are_read_and_closed(self):
        self.type_into("標準偏差値", "")
        self.press("ＧＲＡＦ")
        self.assertEqual(self.read_message(), [MESSAGES["empty"]])

        self.type_into("標準偏差値", "0.6")
        self.type_into("平均値", "abc")
        self.press("ＧＲＡＦ")
        self.assertEqual(self.read_message(), [MESSAGES["notNumber"]])

        # Nothing was drawn, nor said to be.
        self.assertEqual(self.graphic().description, TEXTS["nothingDrawn"])
        self.assertEqual(self.descriptions, [])
        self.screen_shows(picture.drawn_problem)


def in_private_session():
    """Runs this script again inside its own D-Bus session and runtime
    directory; returns its exit status."""
    runtime = tempfile.mkdtemp(prefix="normgraph-a11y-")
    try:
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, NORMGRAPH_A11Y_SESSION=runtime)
        return subprocess.run(["dbus-run-session", "--", sys.executable, *sys.argv], env=env).returncode
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    if "NORMGRAPH_A11Y_SESSION" not in os.environ:
        sys.exit(in_private_session())
    # Only here: importing them connects to the session's accessibility bus.
    import warnings

    warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
    import pyatspi
    from gi.repository import GLib

    DESKTOP = {"x": XDesktop, "wayland": WaylandDesktop}[sys.argv[1]]
    PROGRAM = os.path.abspath(sys.argv[2])
    # warnings=False keeps the filter above: pyatspi calls what it deprecates.
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2, warnings=False)
