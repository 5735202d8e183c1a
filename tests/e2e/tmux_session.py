"""Drives a program in a real terminal: a detached tmux session of its own.

Each session runs on a private tmux server socket, so tests can run in
parallel and never touch the user's own tmux. The program runs through a
small shell wrapper that records its exit code in a file once it ends and
then keeps the pane open.
"""

import os
import shlex
import subprocess
import tempfile
import time
import uuid


class TmuxSession:
    def __init__(self, argv, cwd, width=80, height=25, env=None):
        self.socket = "filtr-e2e-" + uuid.uuid4().hex[:12]
        self.cwd = cwd
        self._rc_file = os.path.join(tempfile.mkdtemp(prefix="filtr-rc-"), "rc")
        environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "TMUX")}
        environment.update(env or {})
        exports = " ".join(f"{k}={shlex.quote(v)}" for k, v in (env or {}).items())
        unset = "unset DISPLAY WAYLAND_DISPLAY;"
        command = " ".join(shlex.quote(a) for a in argv)
        # The shell stays after the program so that what it printed on the
        # main screen can still be read; close() ends it.
        script = (f"{unset} {exports} {command}; echo $? > {shlex.quote(self._rc_file)};"
                  " exec sleep 3600")
        self._tmux("new-session", "-d", "-x", str(width), "-y", str(height), "-c", cwd,
                   "sh", "-c", script, env=environment)

    def _tmux(self, *args, env=None, check=True):
        return subprocess.run(["tmux", "-L", self.socket, *args], capture_output=True,
                              text=True, env=env, check=check)

    def send(self, *keys):
        """Sends tmux key names ("Enter", "Escape", "Down", "C-e") or literal text."""
        for key in keys:
            self._tmux("send-keys", "-t", "0", key)
            time.sleep(0.05)

    def send_text(self, text):
        self._tmux("send-keys", "-t", "0", "-l", text)
        time.sleep(0.05)

    def screen(self, colours=False):
        args = ["capture-pane", "-p", "-t", "0"] + (["-e"] if colours else [])
        return self._tmux(*args).stdout

    def rows(self):
        return self.screen().split("\n")

    def wait_for(self, text, timeout=10.0):
        """Waits until the screen shows text; returns the screen."""
        deadline = time.monotonic() + timeout
        while True:
            screen = self.screen()
            if text in screen:
                return screen
            if time.monotonic() > deadline:
                raise AssertionError(f"screen never showed {text!r}; it shows:\n{screen}")
            time.sleep(0.05)

    def exit_code(self, timeout=10.0):
        """Waits for the program to end and returns its exit code."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if os.path.exists(self._rc_file):
                with open(self._rc_file) as f:
                    text = f.read().strip()
                if text:
                    return int(text)
            time.sleep(0.05)
        raise AssertionError("program did not end; screen:\n" + self.screen())

    def pane_pid(self):
        return int(self._tmux("display-message", "-p", "-t", "0", "#{pane_pid}").stdout.strip())

    def resize(self, width, height):
        self._tmux("resize-window", "-t", "0", "-x", str(width), "-y", str(height))

    def close(self):
        self._tmux("kill-server", check=False)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
