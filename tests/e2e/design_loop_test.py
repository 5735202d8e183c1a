"""The real filtr binary in a real terminal (tmux, 80 x 25), without a
display for graphics and with a terminal that has no pixel graphics, so every
design takes the "graphics did not start" path and leaves its report."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_session import TmuxSession  # noqa: E402

BINARY = os.environ["FILTR_BINARY"]
HERE = os.path.dirname(os.path.abspath(__file__))
GOLDEN = {
    "lowpass": os.path.join(HERE, "..", "report", "golden", "lowpass_butterworth_n3.txt"),
    "highpass": os.path.join(HERE, "golden", "highpass_butterworth_default.txt"),
    "polynomial": os.path.join(HERE, "..", "report", "golden", "bandpass_polynomial_n3.txt"),
    "coupled": os.path.join(HERE, "golden", "coupled_bandpass_butterworth_default.txt"),
    "chebyshev": os.path.join(HERE, "..", "report", "golden", "highpass_chebyshev_one_sided_n4.txt"),
}
NOTICE = "Ошибка графики: Graphics hardware not detected"
QUESTION = "Еще посчитаем?  [N]"
FIRST_FIELD = "Число звеньев"  # the form's first field, the same for every kind

# Menu keys from the first items: the kind, then response and termination.
KIND = {
    "lowpass": ["Enter"],
    "highpass": ["Down", "Enter"],
    "polynomial": ["End", "Enter", "Enter"],
    "coupled": ["End", "Enter", "Down", "Enter"],
}
BUTTERWORTH = ["Enter"]
CHEBYSHEV = ["Down", "Enter"]
ONE_SIDED = ["Enter"]
TWO_SIDED = ["Down", "Enter"]


def read(path):
    with open(path, "rb") as f:
        return f.read()


class DesignLoopTest(unittest.TestCase):
    env = None

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="filtr-e2e-")
        self.term = TmuxSession([BINARY], cwd=self.dir, env=self.env)
        self.term.wait_for("Фильтр")

    def tearDown(self):
        self.term.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    @property
    def report(self):
        return os.path.join(self.dir, "filtr.txt")

    def menus(self, kind, response=BUTTERWORTH, termination=TWO_SIDED):
        """Chooses the design; returns once the form waits in its first field."""
        self.term.send(*KIND[kind], *response, *termination)
        self.term.wait_for("ПАРАМЕТРЫ")
        return self.term.wait_for(FIRST_FIELD)

    def accept_fields(self, count):
        for _ in range(count):
            self.term.send("Enter")

    def finish(self):
        """Answers the question with Enter (the default, no) and checks the end."""
        self.term.wait_for(QUESTION)
        self.term.send("Enter")
        self.assertEqual(self.term.exit_code(), 0)


class DesignsTest(DesignLoopTest):
    def test_default_designs_of_every_kind(self):
        for kind, fields in (("lowpass", 4), ("highpass", 4), ("polynomial", 5), ("coupled", 5)):
            with self.subTest(kind=kind):
                self.menus(kind)
                self.accept_fields(fields)
                screen = self.term.wait_for(QUESTION)
                self.assertIn(NOTICE, screen)
                self.assertIn("Результаты расчета помещены в файл filtr.txt", screen)
                self.assertEqual(read(self.report), read(GOLDEN[kind]))
                self.term.send("y")
                self.term.wait_for("Фильтр")
        self.term.send("Enter", "Enter", "Down", "Enter")
        self.accept_fields(4)
        self.finish()

    def test_chebyshev_one_sided_design(self):
        self.menus("highpass", CHEBYSHEV, ONE_SIDED)
        self.term.send_text("4")
        self.accept_fields(6)  # sections, cutoff, ripple, load, source, quality
        self.finish()
        self.assertEqual(read(self.report), read(GOLDEN["chebyshev"]))

    def test_second_cycle_opens_with_the_values_of_the_first(self):
        self.menus("lowpass")
        self.term.send_text("5")
        self.term.send("Enter")
        self.term.send_text("70")
        self.accept_fields(3)
        self.term.wait_for(QUESTION)
        self.term.send("y")
        self.menus("lowpass")
        screen = self.term.wait_for("Число звеньев")
        self.assertIn("Число звеньев в фильтpе ?......    5", screen)
        self.term.send("Enter")
        screen = self.term.wait_for("70.000000")
        self.assertIn("Частота сpеза, [ МГц ] ?....... 70.000000", screen)
        self.accept_fields(3)
        self.finish()
        self.assertIn(b" L2 = ", read(self.report))


class DialogueTest(DesignLoopTest):
    def test_invalid_number_is_shown_and_edited_again(self):
        self.menus("lowpass")
        self.term.send_text("21")
        self.term.send("Enter")
        screen = self.term.wait_for("Invalid number. Press any key...")
        row = [r for r in screen.split("\n") if "Invalid number" in r][0]
        self.assertEqual(row.index("Invalid number"), 32)
        self.term.send("Space")
        screen = self.term.wait_for("Число звеньев")
        self.assertIn("Число звеньев в фильтpе ?......    21", screen)
        self.term.send("BSpace", "Enter")
        self.accept_fields(3)
        self.finish()
        self.assertIn(b"C1 = ", read(self.report))
        self.assertNotIn(b" C2 = ", read(self.report).split(b"\r\n\r\n ")[2])

    def test_esc_in_a_field_keeps_its_value(self):
        self.menus("lowpass")
        self.term.send("Enter")
        self.term.send_text("999")
        self.term.send("Escape")
        screen = self.term.wait_for("Сопpотивление нагрузки")
        self.assertIn("Частота сpеза, [ МГц ] ?....... 50.000000", screen)
        self.accept_fields(2)
        self.finish()
        self.assertEqual(read(self.report), read(GOLDEN["lowpass"]))

    def test_esc_in_the_submenu_and_on_the_bandpass_heading(self):
        self.term.send("End", "Enter")
        self.term.wait_for("Полиномиальный")
        self.term.send("Down", "Escape")
        screen = self.term.wait_for("Расчет полосно-пропускающего фильтра")
        self.assertNotIn("Полиномиальный", screen)
        self.term.send("Escape")  # the heading names no design: the menu stays
        self.term.send("Enter")  # the submenu opens on the item highlighted before
        self.term.wait_for("Несимметричная АЧХ")
        self.term.send("Enter", *BUTTERWORTH, *TWO_SIDED)
        self.accept_fields(5)
        self.finish()
        self.assertEqual(read(self.report), read(GOLDEN["coupled"]))

    def test_zero_cutoff_is_refused_and_the_report_left_alone(self):
        with open(self.report, "wb") as f:
            f.write(b"the last report")
        self.menus("lowpass")
        self.term.send("Enter")
        self.term.send_text("0")
        self.accept_fields(3)
        screen = self.term.wait_for(QUESTION)
        self.assertIn("Частота среза не может быть равна 0", screen)
        self.assertNotIn(NOTICE, screen)
        self.term.send("y")
        self.menus("lowpass")
        self.term.send("Enter")
        screen = self.term.wait_for("Частота сpеза")
        self.assertIn("Частота сpеза, [ МГц ] ?....... 0.000000", screen)
        self.term.send("Escape", "Escape", "Escape")
        self.term.wait_for(QUESTION)
        self.term.send("n")
        self.assertEqual(self.term.exit_code(), 0)
        self.assertEqual(read(self.report), b"the last report")


def sgr(foreground, background):
    """The 24-bit colour sequences of a PC attribute's two EGA colours."""
    return "\x1b[38;2;%d;%d;%dm\x1b[48;2;%d;%d;%dm" % (foreground + background)


YELLOW, WHITE, LIGHT_GREY = (255, 255, 85), (255, 255, 255), (170, 170, 170)
BLUE, BROWN, BLACK = (0, 0, 170), (170, 85, 0), (0, 0, 0)


class ScreenTest(DesignLoopTest):
    env = {"COLORTERM": "truecolor"}

    def test_colours_and_places_on_the_terminal(self):
        rows = self.term.screen(colours=True).split("\n")
        self.assertTrue(rows[0].startswith(sgr(LIGHT_GREY, BLACK) + "░"))
        self.assertIn(sgr(YELLOW, BLUE) + " РАСЧЕТ ФИЛЬТРОВ ЧЕБЫШЕВА И БАТТЕРВОРТА ", rows[0])
        self.assertIn(sgr(WHITE, BLUE) + "╒═" + sgr(YELLOW, BROWN) + " Фильтр ", rows[1])
        rows = self.term.rows()
        self.assertEqual(rows[0].index(" РАСЧЕТ"), 20)
        self.assertEqual(rows[1][4:17], "╒═ Фильтр ══╕")
        self.menus("lowpass")
        rows = self.term.rows()
        self.assertEqual(rows[7][29:76], "╒" + "═" * 17 + " ПАРАМЕТРЫ " + "═" * 17 + "╕")
        self.assertEqual(rows[9].index("Число звеньев"), 32)
        self.accept_fields(4)
        rows = self.term.wait_for(QUESTION).split("\n")
        self.assertEqual(rows[12].index("Еще посчитаем?"), 29)
        self.term.send("n")
        self.assertEqual(self.term.exit_code(), 0)
        self.assertIn("Расчет окончен. До свидания!", self.term.screen())


if __name__ == "__main__":
    unittest.main()
