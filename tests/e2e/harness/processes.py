"""Ending the helper processes the test servers start."""
import subprocess


def stop(process, timeout=5):
    """Asks a process to end, and makes it end if it has not within timeout seconds."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
