"""The form's designed places, from the design table the program is built from."""
import json
import os

_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "src", "form", "design.json")
with open(_TABLE, encoding="utf-8") as table:
    _DESIGN = json.load(table)
TWIPS_PER_PIXEL = _DESIGN["twipsPerPixel"]
_CONTROLS = {control["name"]: control for control in _DESIGN["controls"]}


def window_width():
    """The window's designed width in logical pixels."""
    return _DESIGN["width"] // TWIPS_PER_PIXEL


def window_height():
    """The window's designed height in logical pixels."""
    return _DESIGN["height"] // TWIPS_PER_PIXEL


def place(name):
    """A control's designed rectangle in logical pixels: x, y, width, height."""
    control = _CONTROLS[name]
    return tuple(control[key] // TWIPS_PER_PIXEL for key in ("left", "top", "width", "height"))


def centre(name):
    """The logical pixel at the middle of a control's designed place."""
    x, y, width, height = place(name)
    return (x + width // 2, y + height // 2)


if __name__ == "__main__":
    # For a shell (python3 -m harness.design NAME): the centre of the control named, as "x y".
    import sys

    print(*centre(sys.argv[1]))
