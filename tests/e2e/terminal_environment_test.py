"""The real filtr binary and the terminal around it, driven through tmux:
SIGTSTP gives the shell its terminal back and fg (SIGCONT) takes it again
with the whole screen redrawn, while Ctrl-Z stays the menus' next-item key; a terminal type or a locale filtr
cannot work with is refused with one line on standard error and exit code 2.

The suspend tests run filtr from an interactive bash, which has job
control: only there does a stop stop (under `sh -c` the process group is
orphaned and the kernel discards SIGTSTP)."""

import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_session import TmuxSession  # noqa: E402

BINARY = os.environ["FILTR_BINARY"]
PROMPT = "filtr-e2e$ "
TITLE = "РАСЧЕТ ФИЛЬТРОВ"
FIRST_MENU = "Полосовик"
QUESTION = "Еще посчитаем?  [N]"


def children(pid):
    """The process ids whose parent is pid."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # pid (comm) state ppid ...; comm may hold blanks and parentheses.
        fields = stat[stat.rindex(")") + 2:].split()
        if int(fields[1]) == pid:
            found.append(int(entry))
    return found


def descendant_running(root, path):
    """The pid of the process below root that runs the program at path."""
    pending = [root]
    while pending:
        pid = pending.pop()
        for child in children(pid):
            try:
                if os.path.realpath(f"/proc/{child}/exe") == os.path.realpath(path):
                    return child
            except OSError:
                pass
            pending.append(child)
    return None


class ShellSession:
    """An interactive bash in tmux, with filtr started from its prompt."""

    def __init__(self, cwd):
        self.cwd = cwd
        self.term = TmuxSession(["bash", "--norc", "--noprofile", "-i"], cwd=cwd,
                                env={"PS1": PROMPT, "HISTFILE": "/dev/null"})
        self.term.wait_for(PROMPT.rstrip())  # a capture drops trailing blanks

    def run(self, command):
        self.term.send_text(command)
        self.term.send("Enter")

    def tmux(self, *args):
        return self.term._tmux(*args).stdout.strip()

    def alternate_screen(self):
        return self.tmux("display-message", "-p", "-t", "0", "#{alternate_on}") == "1"

    def stty_file(self, name):
        """The terminal's stty settings as the shell sees them, saved to name."""
        path = os.path.join(self.cwd, name)
        self.run(f"stty -g > {name}.part && mv {name}.part {name}")
        self.term.wait_until(lambda: os.path.exists(path), what=f"the stty settings in {name}")
        with open(path) as f:
            return f.read()

    def start_filtr(self):
        self.run(shlex.quote(BINARY))
        self.term.wait_for(FIRST_MENU)
        self.pid = self.term.wait_until(
            lambda: descendant_running(self.term.pane_pid(), BINARY), what="the filtr process")

    def wait_for_screen(self, expected, what):
        """Waits until the screen is exactly `expected`."""
        self.term.wait_until(lambda: self.term.screen() == expected, what=what)

    def close(self):
        self.term.close()


class SuspendTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="filtr-e2e-")
        self.shell = ShellSession(self.dir)
        self.term = self.shell.term
        self.stty_before = self.shell.stty_file("before")
        self.shell.start_filtr()
        # Into the submenu, so that the screen is not just the first one.
        self.term.send("End", "Enter")
        self.screen = self.term.wait_for("Квазиполиномиальный")

        self.stops = 0

    def tearDown(self):
        self.shell.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def expect_the_shell_back(self):
        self.stops += 1
        self.term.wait_until(lambda: self.term.screen().count("Stopped") == self.stops,
                             what=f"bash's report of stop {self.stops}")
        self.assertFalse(self.shell.alternate_screen(), "still in the alternate screen")
        self.assertEqual(self.shell.stty_file("after"), self.stty_before,
                         "the terminal's settings differ while filtr is stopped")
        # The shell works as usual.
        self.shell.run("echo shell-$((6 * 7))")
        self.term.wait_for("shell-42")

    def expect_the_whole_screen_after_fg(self):
        self.shell.run("fg")
        self.shell.wait_for_screen(self.screen, "the whole screen as before the stop")
        self.assertTrue(self.shell.alternate_screen())

    def expect_the_dialogue_goes_on_to_its_end(self):
        # Esc leaves the submenu, then the low-pass design with its defaults.
        self.term.send("Escape")
        self.term.wait_until(lambda: "Квазиполиномиальный" not in self.term.screen(),
                             what="the submenu closed")
        self.term.send("Home", "Enter", "Enter", "Down", "Enter")
        self.term.wait_for("ПАРАМЕТРЫ")
        for _ in range(4):
            self.term.send("Enter")
        self.term.wait_for(QUESTION)
        self.term.send("Enter")
        self.term.wait_until(lambda: not self.shell.alternate_screen(), what="the main screen")
        self.shell.run("echo filtr-rc=$?")
        self.term.wait_for("filtr-rc=0")
        self.assertEqual(self.shell.stty_file("end"), self.stty_before)

    def suspend(self):
        os.kill(self.shell.pid, signal.SIGTSTP)

    def test_ctrl_z_moves_to_the_next_item_and_stops_nothing(self):
        # The help line names the item the bar is on.
        self.assertIn(" Симметричная АЧХ", self.screen)
        self.term.send("C-z")
        self.term.wait_for(" Несимметричная АЧХ")
        self.assertTrue(self.shell.alternate_screen())
        self.assertNotIn("Stopped", self.term.screen())
        # Ctrl-Z once more wraps to the first item, as Down does.
        self.term.send("C-z")
        self.term.wait_for(" Симметричная АЧХ")
        self.assertEqual(self.term.screen(), self.screen)
        self.expect_the_dialogue_goes_on_to_its_end()

    def test_sigtstp_gives_the_shell_back_and_fg_redraws_everything(self):
        os.kill(self.shell.pid, signal.SIGTSTP)
        self.expect_the_shell_back()
        self.expect_the_whole_screen_after_fg()
        self.expect_the_dialogue_goes_on_to_its_end()

    def test_twice_in_a_row(self):
        for _ in range(2):
            self.suspend()
            self.expect_the_shell_back()
            self.expect_the_whole_screen_after_fg()
        self.expect_the_dialogue_goes_on_to_its_end()

    def test_in_the_background_it_leaves_the_terminal_alone_until_fg(self):
        self.suspend()
        self.expect_the_shell_back()
        self.shell.run("bg")
        self.term.wait_until(  # [1]+ /path/to/filtr &
            lambda: any(line.rstrip().endswith("filtr &") for line in self.term.rows()),
            what="bash's report of the job in the background")
        self.shell.run("echo still-the-shell")
        self.term.wait_for("still-the-shell")
        self.assertFalse(self.shell.alternate_screen(), "filtr took the terminal from the background")
        self.assertNotIn(TITLE, self.term.screen())
        self.expect_the_whole_screen_after_fg()
        self.expect_the_dialogue_goes_on_to_its_end()


class ContinueTest(unittest.TestCase):
    """A stop by anyone else (SIGSTOP), with the terminal reset and written
    over meanwhile: SIGCONT takes it again and redraws the whole screen."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="filtr-e2e-")
        self.term = TmuxSession([BINARY], cwd=self.dir)
        self.term.wait_for(FIRST_MENU)
        self.pid = self.term.wait_until(
            lambda: descendant_running(self.term.pane_pid(), BINARY), what="the filtr process")

    def tearDown(self):
        self.term.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def state(self):
        """The process state letter of filtr (T when stopped)."""
        with open(f"/proc/{self.pid}/stat") as f:
            stat = f.read()
        return stat[stat.rindex(")") + 2]

    def test_sigcont_takes_the_terminal_again_and_redraws_all(self):
        self.term.send("Down")
        screen = self.term.wait_for("Расчет фильтра высокой частоты")
        tty = self.term._tmux("display-message", "-p", "-t", "0", "#{pane_tty}").stdout.strip()
        os.kill(self.pid, signal.SIGSTOP)
        self.term.wait_until(lambda: self.state() == "T", what="the stop")
        # What a shell does when a job stops: the terminal's settings back
        # to its own, and its own text on the screen.
        subprocess.run(["stty", "-F", tty, "sane"], check=True)
        with open(tty, "w") as f:
            f.write("\033[2J\033[Hwritten over meanwhile\n")
        self.term.wait_for("written over meanwhile")
        os.kill(self.pid, signal.SIGCONT)
        self.term.wait_until(lambda: self.term.screen() == screen,
                             what="the whole screen as before the stop")
        # Raw input again: a cursor key acts at once, without an Enter.
        self.term.send("Down")
        self.term.wait_for("Расчет полосно-пропускающего фильтра")


class RefusalTest(unittest.TestCase):
    """filtr on a terminal, with standard error to a file."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="filtr-e2e-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def refusal(self, unset=(), **assign):
        """Runs filtr in tmux with a UTF-8 locale, the variables in unset
        unset and those in assign set, standard error to a file; returns the
        line on it once filtr has ended with exit code 2 without drawing."""
        unset = ["LC_ALL", "LC_CTYPE", "LANG", *unset]
        env = ["env", *(a for name in unset for a in ("-u", name)),
               *(f"{name}={value}" for name, value in {"LANG": "C.UTF-8", **assign}.items())]
        command = " ".join(shlex.quote(a) for a in [*env, BINARY]) + " 2> err"
        with TmuxSession(["sh", "-c", command], cwd=self.dir) as term:
            self.assertEqual(term.exit_code(), 2)
            screen = term.screen()
            self.assertNotIn(TITLE, screen)
            self.assertEqual(screen.strip(), "", "something was drawn")
        with open(os.path.join(self.dir, "err"), encoding="utf-8") as f:
            lines = f.read().split("\n")
        self.assertEqual(lines[-1], "", "the line ends with a newline")
        self.assertEqual(len(lines), 2, f"one line on standard error: {lines}")
        return lines[0]

    def test_a_dumb_terminal(self):
        self.assertIn("не умеет ставить курсор", self.refusal(TERM="dumb"))

    def test_no_terminal_type(self):
        self.assertIn("не задан тип терминала", self.refusal(unset=["TERM"]))
        self.assertIn("не задан тип терминала", self.refusal(TERM=""))

    def test_an_unknown_terminal_type(self):
        self.assertIn("не найден в базе terminfo", self.refusal(TERM="filtr-no-such-terminal"))

    def test_a_koi8r_locale(self):
        # By its name (whether installed or not), in each variable that
        # names it.
        for variable in ("LC_ALL", "LC_CTYPE", "LANG"):
            with self.subTest(variable=variable):
                line = self.refusal(**{variable: "ru_RU.KOI8-R"})
                self.assertIn("must use UTF-8", line)
                self.assertTrue(line.isascii(), "readable on a KOI8-R terminal")

    def test_an_installed_koi8r_locale(self):
        """Installed, the locale tells its character set even when its name
        does not."""
        if not shutil.which("localedef"):
            self.skipTest("no localedef to install a KOI8-R locale")
        locales = os.path.join(self.dir, "locales")
        os.makedirs(locales)
        for name in ("ru_RU.KOI8-R", "ru_RU"):
            made = subprocess.run(["localedef", "-i", "ru_RU", "-f", "KOI8-R",
                                   os.path.join(locales, name)], capture_output=True)
            if made.returncode != 0:
                self.skipTest("localedef cannot make a KOI8-R locale: " + made.stderr.decode())
        for name in ("ru_RU.KOI8-R", "ru_RU"):
            with self.subTest(locale=name):
                self.assertIn("must use UTF-8", self.refusal(LC_ALL=name, LOCPATH=locales))


if __name__ == "__main__":
    unittest.main()
