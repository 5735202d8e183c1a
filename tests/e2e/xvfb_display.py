"""A private X display (Xvfb) for the tests that open the schematic window."""

import os
import struct
import subprocess


# The header of an xwd window dump: 25 big-endian 32-bit fields (its size at
# 0, width at 4, height at 5, bits per pixel at 11, bytes per line at 12,
# colour map entries at 19), then the window's name; after the header 12
# bytes for each colour map entry, then the pixels row by row.
XWD_HEADER = struct.Struct(">25I")
XWD_COLOUR_SIZE = 12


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

    def shows_picture(self, title="filtr"):
        """Whether the window of that title shows a picture: more than one
        colour (a window just opened, or cleared, is one colour all over)."""
        dump = subprocess.run(["xwd", "-display", self.name, "-name", title, "-silent"],
                              capture_output=True)
        if dump.returncode != 0 or len(dump.stdout) < XWD_HEADER.size:
            return False
        header = XWD_HEADER.unpack_from(dump.stdout)
        header_size, width, height, bits_per_pixel, bytes_per_line, colours = (
            header[0], header[4], header[5], header[11], header[12], header[19])
        start = header_size + XWD_COLOUR_SIZE * colours
        step = max(bits_per_pixel // 8, 1)
        rows = [dump.stdout[start + y * bytes_per_line:start + y * bytes_per_line + width * step]
                for y in range(height)]
        if not rows or len(rows[-1]) < width * step:
            return False  # a dump cut short
        uniform = rows[0][:step] * width
        return any(row != uniform for row in rows)

    def close(self):
        self._server.terminate()
        self._server.wait(timeout=10)
