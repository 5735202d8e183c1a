"""A long run of the real program: 500 design cycles in one process,
scripted through a pseudo-terminal, with its memory watched.

A second, shorter run shows the schematic window in every cycle.

The cycles rotate through every filter kind, both responses and both
terminations, with section counts up to 20, so the first ten cycles have
already used every path and every table size. After them the peak resident
size (VmHWM) must stay within a small margin to the end: a cycle that keeps
anything of its own (a window, a menu, a font, a report buffer) would grow it
by its size every cycle.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from pty_program import PtyProgram  # noqa: E402
from xvfb_display import XvfbDisplay  # noqa: E402

BINARY = os.environ["FILTR_BINARY"]
NO_DELAYS = os.environ["FILTR_NO_DELAYS"]
REPORT_CHECK = os.environ["FILTR_REPORT_CHECK"]
KEEP_LIBRARIES_LOADED = os.environ.get("FILTR_KEEP_LIBRARIES_LOADED")

CYCLES = 500
WARM_UP_CYCLES = 10
# Allowed growth of the peak resident size after the warm-up: 490 cycles
# that each kept as little as 2 KiB would exceed it.
PEAK_MARGIN_KIB = 1024

# With the window the resident size follows the X11 libraries and the
# allocator around the large picture buffers more than the program, so the
# margin is wide: it still catches a window, a surface or a framebuffer
# (300 KiB each) kept from every cycle. Threads and open files must not grow
# at all: a connection to the X server or an input thread left behind by a
# cycle would add one each time.
WINDOW_CYCLES = 100
WINDOW_WARM_UP_CYCLES = 20
WINDOW_MARGIN_KIB = 16 * 1024

QUESTION = "Еще посчитаем?".encode()
ENTER, DOWN, END = b"\r", b"\x1b[B", b"\x1b[F"

KIND = {
    "lowpass": [ENTER],
    "highpass": [DOWN, ENTER],
    "polynomial": [END, ENTER, ENTER],
    "coupled": [END, ENTER, DOWN, ENTER],
}
RESPONSE = {"butterworth": [ENTER], "chebyshev": [DOWN, ENTER]}
TERMINATION = {"one-sided": [ENTER], "two-sided": [DOWN, ENTER]}

# (kind, response, termination, sections): every kind, response and
# termination within the first eight cycles, the largest ladder among them.
DESIGNS = [
    ("lowpass", "butterworth", "two-sided", 3),
    ("highpass", "chebyshev", "one-sided", 20),
    ("polynomial", "butterworth", "one-sided", 2),
    ("coupled", "chebyshev", "two-sided", 20),
    ("lowpass", "chebyshev", "one-sided", 7),
    ("highpass", "butterworth", "two-sided", 4),
    ("polynomial", "chebyshev", "two-sided", 20),
    ("coupled", "butterworth", "one-sided", 11),
]


def field_count(kind, response, termination):
    bandpass = kind in ("polynomial", "coupled")
    return (1 + (2 if bandpass else 1) + (response == "chebyshev") + 1 +
            (termination == "one-sided") + 1)


def cycle_keys(kind, response, termination, sections):
    """The keys of one cycle: the menus, the section count typed over the
    first field, every other field accepted as it stands."""
    keys = KIND[kind] + RESPONSE[response] + TERMINATION[termination]
    keys += [str(sections).encode(), ENTER]
    keys += [ENTER] * (field_count(kind, response, termination) - 1)
    return b"".join(keys)


def preloaded(*libraries):
    """LD_PRELOAD with `libraries` before what the test run preloads already."""
    return ":".join(filter(None, [*libraries, os.environ.get("LD_PRELOAD")]))


class SoakTest(unittest.TestCase):
    def soak(self, cycles, marks, env=None, schematic_key=b""):
        """Runs `cycles` design cycles in one program and returns what it
        holds (PtyProgram.resources) at the question of each cycle in
        `marks`; checks that it ends normally with a well-formed report."""
        work = tempfile.mkdtemp(prefix="filtr-soak-")
        self.addCleanup(shutil.rmtree, work, True)
        # The opening effects without their pauses (tests/soak/no_delays.cpp);
        # the shim comes before a sanitizer runtime in the load order, and a
        # sanitizer's quarantine of freed memory would pass for growth.
        environment = {
            "LD_PRELOAD": preloaded(NO_DELAYS),
            "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") +
                            ":verify_asan_link_order=0:quarantine_size_mb=0",
        }
        environment.update(env or {})
        program = PtyProgram([BINARY], cwd=work, env=environment)
        self.addCleanup(program.close)
        position = 0
        held = {}
        for cycle in range(1, cycles + 1):
            if cycle > 1:
                program.send(b"y")
            program.send(cycle_keys(*DESIGNS[(cycle - 1) % len(DESIGNS)]) + schematic_key)
            position = program.wait_for(QUESTION, position)
            if cycle in marks:
                held[cycle] = program.resources()
        program.send(b"n")
        self.assertEqual(program.wait(), 0)
        checked = subprocess.run([REPORT_CHECK, os.path.join(work, "filtr.txt")],
                                 capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout)
        self.output = program.output()
        for cycle, h in held.items():
            print(f"soak: after {cycle} cycles VmRSS {h['VmRSS']} KiB, VmHWM {h['VmHWM']} KiB,"
                  f" {h['Threads']} threads, {h['files']} open files", file=sys.stderr)
        return held

    def test_five_hundred_cycles_in_one_run(self):
        held = self.soak(CYCLES, (WARM_UP_CYCLES, CYCLES))
        before, after = held[WARM_UP_CYCLES], held[CYCLES]
        self.assertLessEqual(after["VmHWM"], before["VmHWM"] + PEAK_MARGIN_KIB)
        self.assertLessEqual(after["VmRSS"], before["VmHWM"] + PEAK_MARGIN_KIB)
        self.assertEqual(after["files"], before["files"])
        self.assertEqual(after["Threads"], before["Threads"])

    @unittest.skipUnless(shutil.which("Xvfb") and KEEP_LIBRARIES_LOADED, "needs Xvfb")
    def test_cycles_with_the_schematic_window(self):
        # Every cycle opens the window, draws, waits for its key and closes
        # it. SDL unloads the X11 libraries with the last window and loads
        # them again with the next, which costs the C library's loader a few
        # KiB each time; they stay loaded here, as in the sanitizer runs.
        display = XvfbDisplay()
        self.addCleanup(display.close)
        held = self.soak(WINDOW_CYCLES, (WINDOW_WARM_UP_CYCLES, WINDOW_CYCLES),
                         env={"DISPLAY": display.name,
                              "LD_PRELOAD": preloaded(NO_DELAYS, KEEP_LIBRARIES_LOADED)},
                         schematic_key=b" ")
        self.assertNotIn("Ошибка графики".encode(), self.output)
        before, after = held[WINDOW_WARM_UP_CYCLES], held[WINDOW_CYCLES]
        self.assertLessEqual(after["VmHWM"], before["VmHWM"] + WINDOW_MARGIN_KIB)
        self.assertLessEqual(after["VmRSS"], before["VmRSS"] + WINDOW_MARGIN_KIB)
        self.assertEqual(after["files"], before["files"])
        self.assertEqual(after["Threads"], before["Threads"])


if __name__ == "__main__":
    unittest.main()
