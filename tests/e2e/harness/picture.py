"""What the program's picture must show, read from a screenshot of its client
area: shared by the end-to-end tests, whatever drives the program and
whatever window system shows it.
"""
import math

from .design import window_height, window_width

# The world window the program shows, and the client area it fills as
# designed; a window scaled as one (a larger font, Windows' display scaling)
# shows the same picture at its own size.
LEFT, TOP, RIGHT, BOTTOM = -1.0, 1.4, 11.0, -0.1
WIDTH, HEIGHT = window_width(), window_height()
PLOT_TOP = 50  # below the controls, as designed


def density(x, mean, sd):
    z = (x - mean) / sd
    return math.exp(-z * z / 2) / (sd * math.sqrt(2 * math.pi))


class Screen:
    """A grey-scale screenshot of one window's client area, which the
    picture fills."""

    def __init__(self, data, width, height):
        self.data, self.width, self.height = data, width, height
        self.plot_top = round(PLOT_TOP * width / WIDTH)

    def column(self, x):
        """The column of world x."""
        return math.floor((x - LEFT) / (RIGHT - LEFT) * self.width)

    def row(self, y):
        """The row of world y."""
        return math.floor((TOP - y) / (TOP - BOTTOM) * self.height)

    def world_x(self, column):
        """World x at the middle of a column."""
        return LEFT + (column + 0.5) / self.width * (RIGHT - LEFT)

    def gray(self, x, y):
        return self.data[y * self.width + x]

    def ink(self, x, y):
        return self.gray(x, y) < 160

    def darkest_row(self, x, top, bottom):
        return min(range(top, bottom + 1), key=lambda y: self.gray(x, y))

    def darkest_column(self, y, left, right):
        return min(range(left, right + 1), key=lambda x: self.gray(x, y))

    def plot_area(self):
        return self.data[self.plot_top * self.width :]

    def ink_runs(self, left, top, right, bottom):
        """The runs of inked columns in a box, [first, last] from its left:
        one for each glyph of a text whose glyphs stand apart."""
        runs = []
        for x in range(left, right):
            if not any(self.ink(x, y) for y in range(top, bottom)):
                continue
            if runs and runs[-1][1] == x - left - 1:
                runs[-1][1] = x - left
            else:
                runs.append([x - left, x - left])
        return runs


# What is wrong with a screenshot, or None when nothing is.


def drawn_problem(screen):
    return "something is drawn" if any(v < 160 for v in screen.plot_area()) else None


def range_hint_problem(screen, left, top, right, bottom):
    """The range hint in its place: all three glyphs of １～９, apart."""
    glyphs = screen.ink_runs(left, top, right, bottom)
    if len(glyphs) != 3:
        return "glyphs of １～９ at columns %s" % glyphs
    one, nine = glyphs[0], glyphs[2]
    # A "９" cut short would be narrower than the "１".
    if nine[1] - nine[0] < one[1] - one[0]:
        return "９ narrower than １: glyphs at columns %s" % glyphs
    return None


def marker_problem(screen, x, either_side=False):
    """The marker at x, one unit tall. With either_side, at a scaled width,
    where x can fall on a pixel's edge and the marker, kept to whole pixels,
    on either side of it."""
    col = screen.column(x)
    found = screen.darkest_column(screen.row(0.9), col - 6, col + 6)
    if abs(found - col) > 1:
        return "marker not at x = %s" % x
    at = found if either_side else col
    if not screen.ink(at, screen.row(0.99)):
        return "marker not up to y = 1 at x = %s" % x
    if screen.ink(at, screen.row(1.0) - 3):
        return "marker taller than one unit"
    return None


def picture_problem(screen, mean, sd, either_side=False):
    axis = screen.row(0)
    for x in (0.3, 9.7):
        if abs(screen.darkest_row(screen.column(x), axis - 6, axis + 6) - axis) > 1:
            return "axis not at y = 0"
    found = marker_problem(screen, mean, either_side)
    if found:
        return found
    for x in (mean + 0.05, mean - 0.5, mean + 0.5):
        col = screen.column(x)
        if (
            abs(
                screen.darkest_row(col, screen.plot_top, screen.row(0.1))
                - screen.row(density(screen.world_x(col), mean, sd))
            )
            > 2
        ):
            return "curve (mean %s, sd %s) not where the density puts it at x = %s" % (mean, sd, x)
    return None
