"""Drives a program in a real terminal: a detached tmux session of its own.

Each session runs on a private tmux server socket, so tests can run in
parallel and never touch the user's own tmux. The program runs through a
small shell wrapper that records its exit code in a file once it ends and
then keeps the pane open.

Nothing here sleeps for a fixed time. Keys go to the pane at once: the
terminal queues them for the program, which reads them in order when it
next waits for a key. A test then waits for what the keys lead to (a text
on the screen, a file, the end of the program) with wait_for, wait_until or
exit_code, each a bounded poll.
"""

import os
import shlex
import subprocess
import tempfile
import time
import uuid

# How often a condition is looked at again while it is waited for.
POLL_INTERVAL = 0.02
# How long a wait lasts before the test fails: it bounds only a failing run,
# so it is long enough for the sanitised program on a loaded two-core machine.
PATIENCE = 30.0


def poll_until(condition, timeout=PATIENCE):
    """Looks at condition() until it gives something true or timeout seconds
    have passed; returns what it gave last."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result or time.monotonic() > deadline:
            return result
        time.sleep(POLL_INTERVAL)


def wait_until(condition, timeout=PATIENCE, what="the condition", state=None):
    """Waits until condition() gives something true and returns it; fails
    the test naming `what` (and state(), if given) when timeout passes."""
    result = poll_until(condition, timeout)
    if not result:
        message = f"{what} never came within {timeout} s"
        if state is not None:
            message += "; " + state()
        raise AssertionError(message)
    return result


class TmuxSession:
    def __init__(self, argv, cwd, width=80, height=25, env=None):
        self.socket = "filtr-e2e-" + uuid.uuid4().hex[:12]
        self.cwd = cwd
        self._rc_file = os.path.join(tempfile.mkdtemp(prefix="filtr-rc-"), "rc")
        # Set as the pane's title once the program has ended: tmux takes in
        # what a pane writes in order, so when the title shows, everything the
        # program wrote before it is on the screen.
        self._ended_title = "filtr-e2e-ended-" + uuid.uuid4().hex[:8]
        environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "TMUX")}
        environment.update(env or {})
        exports = " ".join(f"{k}={shlex.quote(v)}" for k, v in (env or {}).items())
        unset = "unset DISPLAY WAYLAND_DISPLAY;"
        command = " ".join(shlex.quote(a) for a in argv)
        title = shlex.quote(f"\033]2;{self._ended_title}\033\\")
        # The shell stays after the program so that what it printed on the
        # main screen can still be read; close() ends it.
        script = (f"{unset} {exports} {command}; rc=$?; printf %s {title};"
                  f" echo $rc > {shlex.quote(self._rc_file)}; exec sleep 3600")
        self._tmux("new-session", "-d", "-x", str(width), "-y", str(height), "-c", cwd,
                   "sh", "-c", script, env=environment)

    def _tmux(self, *args, env=None, check=True):
        return subprocess.run(["tmux", "-L", self.socket, *args], capture_output=True,
                              text=True, env=env, check=check)

    def send(self, *keys):
        """Sends tmux key names ("Enter", "Escape", "Down", "C-e") or literal
        text, in order. Wait for the screen they lead to before looking at it."""
        if keys:
            self._tmux("send-keys", "-t", "0", *keys)

    def send_text(self, text):
        self._tmux("send-keys", "-t", "0", "-l", text)

    def screen(self, colours=False):
        args = ["capture-pane", "-p", "-t", "0"] + (["-e"] if colours else [])
        return self._tmux(*args).stdout

    def rows(self):
        return self.screen().split("\n")

    def wait_until(self, condition, timeout=PATIENCE, what="the condition"):
        """wait_until with the screen in the failure message."""
        return wait_until(condition, timeout, what, lambda: "screen:\n" + self._last_screen())

    def _last_screen(self):
        """The screen for a failure message, or why there is none."""
        capture = self._tmux("capture-pane", "-p", "-t", "0", check=False)
        return capture.stdout if capture.returncode == 0 else "(none: " + capture.stderr.strip() + ")"

    def wait_for(self, text, timeout=PATIENCE):
        """Waits until the screen shows text and has settled, and returns it.

        Settled means two looks in a row saw the same screen: tmux may take a
        large frame in several reads, and a look between them would see the
        text with the rest of its frame still missing."""
        last = [None]

        def shown():
            screen = self.screen()
            settled = screen == last[0]
            last[0] = screen
            return screen if settled and text in screen else None

        return wait_until(shown, timeout, f"the screen showing {text!r}",
                          lambda: "it shows:\n" + self._last_screen())

    def ended(self):
        """Whether the program has ended and all it wrote is on the screen."""
        if not os.path.exists(self._rc_file):
            return False
        with open(self._rc_file) as f:
            if not f.read().strip():
                return False
        title = self._tmux("display-message", "-p", "-t", "0", "#{pane_title}").stdout.strip()
        return title == self._ended_title

    def exit_code(self, timeout=PATIENCE):
        """Waits for the program to end and returns its exit code; the screen
        then holds all the program wrote."""
        self.wait_until(self.ended, timeout, "the end of the program")
        with open(self._rc_file) as f:
            return int(f.read().strip())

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
