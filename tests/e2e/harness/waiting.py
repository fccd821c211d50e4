"""The one way the end-to-end tests wait for what must come.

A program that is still running and has not shown something yet is slow, not
wrong: how slow depends on what else the machine does. So a wait has no
figure of its own. It ends when what it waits for has ended (the program), or
when the test's own time is up: ctest's timeout, which CMake passes beside it
as NORMGRAPH_TEST_TIMEOUT. The waits end a little before that, so that a
failure says what was last seen rather than being killed unheard. Run by
hand without it, they wait as long as it takes.
"""
import os
import time

_LIMIT = os.environ.get("NORMGRAPH_TEST_TIMEOUT")
# Room after the last wait for the failure's report and the cleanup.
_END = time.monotonic() + max(float(_LIMIT) - 20, 1) if _LIMIT else None


def remaining():
    """Seconds left of the test's time; None when it has no end."""
    return None if _END is None else max(_END - time.monotonic(), 0)


def until(found, alive=None, interval=0.05):
    """Asks found() until it gives something true, and gives that. Gives None
    when the time is up, or once alive() is false: found() is asked once
    more after that, as what was waited for may have come just before."""
    while True:
        result = found()
        if result:
            return result
        if alive is not None and not alive():
            return found() or None
        if _END is not None and time.monotonic() > _END:
            return None
        time.sleep(interval)
