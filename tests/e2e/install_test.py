"""The installed program: `cmake --install` into a fresh prefix puts the
program and its window display module where the program looks for it, so
that the installed program opens its schematic window (the module is not
beside it there, as it is in the build)."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_session import TmuxSession  # noqa: E402
from xvfb_display import XvfbDisplay  # noqa: E402

BUILD_DIR = os.environ["FILTR_BUILD_DIR"]

# A two-sided Butterworth lowpass with the form's values: its four fields
# (sections, cutoff, load, Q) accepted as they stand.
LOWPASS_KEYS = ["Enter", "Enter", "Down", "Enter"]
LOWPASS_FIELDS = 4


@unittest.skipUnless(shutil.which("Xvfb"), "needs Xvfb for the schematic window")
class InstalledProgramTest(unittest.TestCase):
    def setUp(self):
        self.prefix = tempfile.mkdtemp(prefix="filtr-prefix-")
        self.work = tempfile.mkdtemp(prefix="filtr-installed-")
        self.addCleanup(shutil.rmtree, self.prefix, ignore_errors=True)
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", self.prefix],
                       check=True, capture_output=True)

    def test_the_installed_program_opens_its_schematic_window(self):
        program = os.path.join(self.prefix, "bin", "filtr")
        self.assertFalse(os.path.exists(os.path.join(self.prefix, "bin", "libfiltr_window_display.so")))
        display = XvfbDisplay()
        self.addCleanup(display.close)
        with TmuxSession(["env", "-u", "FILTR_WINDOW_DISPLAY_MODULE", f"DISPLAY={display.name}",
                          program], cwd=self.work) as term:
            term.wait_for("Фильтр")
            term.send(*LOWPASS_KEYS)
            term.wait_for("ПАРАМЕТРЫ")
            term.send(*["Enter"] * LOWPASS_FIELDS)
            term.wait_until(display.shows_window, what="the schematic window")
            term.wait_until(display.shows_picture, what="the schematic on the window")


if __name__ == "__main__":
    unittest.main()
