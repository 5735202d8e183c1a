"""Runs a program on a pseudo-terminal of 80 x 25 and scripts its keys.

A reader thread keeps what the program writes and answers its terminal
queries at once, as a terminal without pixel graphics does: the primary
device-attributes request gets a VT220 answer, so the program never waits
for a reply that does not come.
"""

import fcntl
import os
import struct
import subprocess
import termios
import threading
import time

DEVICE_ATTRIBUTES_REQUEST = b"\x1b[c"
DEVICE_ATTRIBUTES_REPLY = b"\x1b[?62;22c"  # VT220 with colour; no sixel

# How long a wait lasts before the test fails: it bounds only a failing run,
# so it is long enough for a loaded two-core machine.
PATIENCE = 30.0


class PtyProgram:
    def __init__(self, argv, cwd, env=None, columns=80, rows=25):
        controller, terminal = os.openpty()
        fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        environment["TERM"] = "xterm-256color"
        environment.update(env or {})
        self.process = subprocess.Popen(argv, cwd=cwd, env=environment, stdin=terminal,
                                        stdout=terminal, stderr=terminal, start_new_session=True)
        os.close(terminal)
        self._controller = controller
        self._output = bytearray()
        self._lock = threading.Condition()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        tail = b""  # the end of the last read, where a request may begin
        while True:
            try:
                chunk = os.read(self._controller, 65536)
            except OSError:  # the program has closed the terminal
                chunk = b""
            if not chunk:
                with self._lock:
                    self._lock.notify_all()
                return
            scan = tail + chunk
            for _ in range(scan.count(DEVICE_ATTRIBUTES_REQUEST)):
                os.write(self._controller, DEVICE_ATTRIBUTES_REPLY)
            tail = scan[-(len(DEVICE_ATTRIBUTES_REQUEST) - 1):]
            with self._lock:
                self._output += chunk
                self._lock.notify_all()

    def send(self, keys):
        os.write(self._controller, keys)

    def output_length(self):
        with self._lock:
            return len(self._output)

    def wait_for(self, text, start=0, timeout=PATIENCE):
        """Waits until the output from `start` on holds text (UTF-8 bytes);
        returns the position just after it."""
        deadline = time.monotonic() + timeout
        with self._lock:
            while True:
                at = self._output.find(text, start)
                if at >= 0:
                    return at + len(text)
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None:
                    tail = bytes(self._output[-600:]).decode("utf-8", "replace")
                    raise AssertionError(f"the program never wrote {text!r}; its last output:\n{tail}")
                self._lock.wait(min(left, 0.5))

    def output(self):
        with self._lock:
            return bytes(self._output)

    def resources(self):
        """What the program holds now: its resident size and the peak of it
        so far in KiB (VmRSS, VmHWM), its threads and its open files."""
        held = {}
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                name, _, rest = line.partition(":")
                if name in ("VmRSS", "VmHWM", "Threads"):
                    held[name] = int(rest.split()[0])
        held["files"] = len(os.listdir(f"/proc/{self.process.pid}/fd"))
        return held

    def wait(self, timeout=PATIENCE):
        return self.process.wait(timeout=timeout)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        os.close(self._controller)
        self._reader.join(timeout=5)
