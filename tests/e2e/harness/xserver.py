"""A private X server for running the real program: the end-to-end tests, the
whole-process benchmark and the screenshot script share it.

    with XServer() as x:
        subprocess.run([...], env=x.env)

It starts Xvfb on a free display (-displayfd), with a private
XDG_RUNTIME_DIR, and always stops it and removes that directory. With
window_manager=True it also runs openbox there, for what only a window
manager does (giving focus back when a window closes, for one).
"""
import os
import shutil
import subprocess
import tempfile

from . import processes
from .waiting import until


class XServer:
    def __init__(self, window_manager=False):
        self.window_manager = None
        self.runtime = tempfile.mkdtemp(prefix="normgraph-x-")
        os.chmod(self.runtime, 0o700)
        read, write = os.pipe()
        # -noreset: otherwise the server resets when its last client leaves,
        # and a program started in that moment cannot connect.
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write,),
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            self.stop()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        # The toolkit's own platform and scale settings would bypass the server.
        self.env = {
            k: v for k, v in os.environ.items() if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR")
        }
        self.env.update(DISPLAY=self.display, XDG_RUNTIME_DIR=self.runtime)
        if window_manager:
            self._start_window_manager()

    def _start_window_manager(self):
        from Xlib import display  # python3-xlib, only where a window manager is asked for

        self.window_manager = subprocess.Popen(
            ["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
        )
        connection = display.Display(self.display)
        try:
            check = connection.intern_atom("_NET_SUPPORTING_WM_CHECK")
            if not until(
                lambda: connection.screen().root.get_full_property(check, 0) is not None,
                alive=lambda: self.window_manager.poll() is None,
            ):
                self.stop()
                raise RuntimeError("openbox did not start")
        finally:
            connection.close()

    def windows(self, name):
        """The shown windows whose titles match the pattern, as xdotool names them."""
        return subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", name], env=self.env, capture_output=True, text=True
        ).stdout.split()

    def grey_shot(self, window):
        """A window's pixels, as ImageMagick's import sees them, in 8-bit grey
        levels, row by row."""
        shot = subprocess.run(
            ["import", "-window", window, "png:-"], env=self.env, check=True, capture_output=True
        ).stdout
        return subprocess.run(
            ["convert", "png:-", "-colorspace", "Gray", "-depth", "8", "gray:-"],
            input=shot,
            check=True,
            capture_output=True,
        ).stdout

    def stop(self):
        if self.window_manager and self.window_manager.poll() is None:
            self.window_manager.terminate()
            self.window_manager.wait()
        processes.stop(self.process)
        shutil.rmtree(self.runtime, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
