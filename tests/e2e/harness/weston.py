"""A private Wayland compositor for running the real program natively:
headless weston, drawing in memory with its software renderer.

    with WestonServer() as w:
        subprocess.run([...], env=w.env)
        pixels = w.screenshot()   # the whole output, as a PNG

It runs weston's desktop shell on a black background with no panel, so a
window is the only thing on the screen. Headless weston has no seat: no
keyboard or pointer reaches a program there. Screenshots need weston's debug
protocol, so it is enabled; the compositor is private to one test run.
"""
import glob
import os
import shutil
import subprocess
import tempfile

from . import processes
from .waiting import remaining, until

CONFIG = """\
[core]
idle-time=0

[shell]
background-color=0xff000000
panel-position=none
"""


def _options():
    """Headless backend and software renderer, as this weston spells them."""
    spelled = subprocess.run(["weston", "--help"], capture_output=True, text=True)
    if "--renderer=" in spelled.stdout + spelled.stderr:  # weston 12 and later
        return ["--backend=headless", "--renderer=pixman"]
    return ["--backend=headless-backend.so", "--use-pixman"]


class WestonServer:
    def __init__(self, width=800, height=600):
        self.runtime = tempfile.mkdtemp(prefix="normgraph-wayland-")
        os.chmod(self.runtime, 0o700)
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w") as f:
            f.write(CONFIG)
        self.socket = "normgraph-wayland"
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["XDG_RUNTIME_DIR"] = self.runtime
        self.log = open(os.path.join(self.runtime, "weston.log"), "w+")
        self.process = subprocess.Popen(
            [
                "weston",
                *_options(),
                "--config=" + config,
                "--socket=" + self.socket,
                "--debug",
                "--width=%d" % width,
                "--height=%d" % height,
            ],
            env=env,
            stdout=self.log,
            stderr=subprocess.STDOUT,
        )
        if not until(
            lambda: os.path.exists(os.path.join(self.runtime, self.socket)), alive=lambda: self.process.poll() is None
        ):
            said = self.said()
            self.stop()
            raise RuntimeError("weston did not start: " + said)
        # Natively on Wayland; the window's own decorations would only stand
        # between the screenshot and the client area.
        self.env = dict(
            env, WAYLAND_DISPLAY=self.socket, QT_QPA_PLATFORM="wayland", QT_WAYLAND_DISABLE_WINDOWDECORATION="1"
        )
        self.env.pop("QT_SCALE_FACTOR", None)

    def said(self):
        self.log.seek(0)
        return self.log.read()[-2000:]

    def screenshot(self):
        """The whole output as a PNG, taken with weston-screenshooter."""
        shots = tempfile.mkdtemp(dir=self.runtime)
        try:
            subprocess.run(
                ["weston-screenshooter"], cwd=shots, env=self.env, check=True, capture_output=True, timeout=remaining()
            )
            taken = glob.glob(os.path.join(shots, "*.png"))
            if len(taken) != 1:
                raise RuntimeError("weston-screenshooter left %s" % taken)
            with open(taken[0], "rb") as f:
                return f.read()
        finally:
            shutil.rmtree(shots, ignore_errors=True)

    def stop(self):
        processes.stop(self.process)
        self.log.close()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
