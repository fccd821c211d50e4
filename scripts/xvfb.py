"""A private X server for running the real program: the end-to-end test, the
whole-process benchmark and the screenshot script share it.

    with XServer() as x:
        subprocess.run([...], env=x.env)

It starts Xvfb on a free display (-displayfd), with a private
XDG_RUNTIME_DIR, and always stops it and removes that directory.
"""
import os
import shutil
import subprocess
import tempfile


class XServer:
    def __init__(self):
        self.runtime = tempfile.mkdtemp(prefix="normgraph-x-")
        os.chmod(self.runtime, 0o700)
        read, write = os.pipe()
        # -noreset: otherwise the server resets when its last client leaves,
        # and a program started in that moment cannot connect.
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            self.stop()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        # The toolkit's own platform and scale settings would bypass the server.
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR")}
        self.env.update(DISPLAY=self.display, XDG_RUNTIME_DIR=self.runtime)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
