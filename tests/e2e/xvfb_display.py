"""A private X display (Xvfb) for the tests that open the schematic window."""

import os
import subprocess


class XvfbDisplay:
    def __init__(self, width=1024, height=768):
        read_end, write_end = os.pipe()
        self._server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        # Xvfb writes its display number once it accepts connections.
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number:
            self._server.kill()
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number

    def shows_window(self, title="filtr"):
        """Whether a window of that title is open on the display."""
        tree = subprocess.run(["xwininfo", "-root", "-tree", "-display", self.name],
                              capture_output=True, text=True).stdout
        return f'"{title}"' in tree

    def close(self):
        self._server.terminate()
        self._server.wait(timeout=10)
