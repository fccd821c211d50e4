"""Typing into the program as a person does, and checking what arrived.

A person who types looks at the box before pressing a button; the tests do
the same, so a busy machine that delays or drops keys makes a failure that
says so, not one about a picture that could never come. What a box holds is
read the way a person would take it: selected and copied (Ctrl+A, Ctrl+C),
then read from the X clipboard. Every key goes the same way as the typing,
so the copy is made only once the typed keys have arrived.

Full-width characters are given keys of their own before the program starts.
Otherwise xdotool maps a spare key for each such character just while it
presses it, and a program that reads the key late, on a loaded machine, reads
another character. Wine reads no such keys at all: there, text is offered on
the clipboard and pasted (Offer).
"""
import threading
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event, request

from .waiting import until

FULL_WIDTH = "０１２３４５６７８９．－"


class Clipboard:
    """The X clipboard, read from a connection of its own."""

    def __init__(self, display_name):
        self.connection = display.Display(display_name)
        self.window = self.connection.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.selection = self.connection.intern_atom("CLIPBOARD")
        self.utf8 = self.connection.intern_atom("UTF8_STRING")
        self.property = self.connection.intern_atom("NORMGRAPH_COPIED")

    def clear(self):
        """Takes the clipboard from whoever holds it, so a copy made next is seen as new."""
        request.SetSelectionOwner(
            display=self.connection.display, window=X.NONE, selection=self.selection, time=X.CurrentTime
        )
        self.connection.sync()

    def text(self, alive):
        """What was copied since clear(), as text; None if nothing was, by the
        time alive() says the copying program has ended or the test's time is up."""
        if not until(lambda: self.connection.get_selection_owner(self.selection) != X.NONE, alive):
            return None
        self.window.convert_selection(self.selection, self.utf8, self.property, X.CurrentTime)
        self.connection.flush()
        answer = until(self._selection_notify, alive, interval=0.02)
        if answer is None or answer.property == X.NONE:
            return None
        copied = self.window.get_full_property(self.property, X.AnyPropertyType)
        self.window.delete_property(self.property)
        return None if copied is None else bytes(copied.value).decode("utf-8")

    def _selection_notify(self):
        while self.connection.pending_events():
            got = self.connection.next_event()
            if got.type == X.SelectionNotify:
                return got
        return None

    def close(self):
        self.connection.close()


class Offer(Clipboard):
    """Text put on the X clipboard, as a person copies it from another
    program, and held there until closed: then pasted with Ctrl+V."""

    def __init__(self, display_name, text):
        super().__init__(display_name)
        self.offered = text.encode("utf-8")
        self.targets = self.connection.intern_atom("TARGETS")
        self.window.set_selection_owner(self.selection, X.CurrentTime)
        self.connection.sync()
        self.closing = False
        self.server = threading.Thread(target=self.serve, daemon=True)
        self.server.start()

    def serve(self):
        while not self.closing:
            while self.connection.pending_events():
                self.answer(self.connection.next_event())
            time.sleep(0.01)

    def answer(self, request_event):
        if request_event.type != X.SelectionRequest:
            return
        target, prop = request_event.target, request_event.property
        if target == self.targets:
            request_event.requestor.change_property(prop, Xatom.ATOM, 32, [self.targets, self.utf8])
        elif target == self.utf8:
            request_event.requestor.change_property(prop, self.utf8, 8, self.offered)
        else:
            prop = X.NONE  # refused
        request_event.requestor.send_event(
            event.SelectionNotify(
                time=request_event.time,
                requestor=request_event.requestor,
                selection=request_event.selection,
                target=target,
                property=prop,
            )
        )
        self.connection.flush()

    def close(self):
        self.closing = True
        self.server.join()
        super().close()


def box_problem(clipboard, press, name, typed, shown, alive):
    """What is wrong with the focused box after typing: None when it holds
    what it must show, else the failure's line. `press` presses keys, as the
    typing did; `alive` says whether the program still runs. The box is left
    as typed, with nothing selected."""
    clipboard.clear()
    press("ctrl+a", "ctrl+c")
    held = clipboard.text(alive)
    press("End")
    if held == shown:
        return None
    return "the %s box holds %s after typing %r" % (name, "nothing" if held is None else repr(held), typed)


def map_full_width_keys(display_name):
    """Puts the full-width digits, point and minus on spare keys, for good."""
    connection = display.Display(display_name)
    try:
        first = connection.display.info.min_keycode
        count = connection.display.info.max_keycode - first + 1
        mapping = connection.get_keyboard_mapping(first, count)
        spare = [first + i for i, keysyms in enumerate(mapping) if not any(keysyms)]
        if len(spare) < len(FULL_WIDTH):
            raise RuntimeError("the X server has %d spare keys, not %d" % (len(spare), len(FULL_WIDTH)))
        width = len(mapping[0])
        for keycode, character in zip(spare, FULL_WIDTH):
            # A character's keysym is its code point from 0x1000000 on.
            keysym = 0x1000000 + ord(character)
            connection.change_keyboard_mapping(keycode, [(keysym, keysym) + (X.NoSymbol,) * (width - 2)])
        connection.sync()
    finally:
        connection.close()
