"""The lossless responses of `filtr design` against oracles of their own.

Every response of every kind is designed through the real command line, its
sweep read from the CSV, and its insertion loss compared with a transfer
function built here: scipy.signal's analog prototypes (Butterworth,
Chebyshev, Bessel, classical elliptic), the closed form of the truncated
Gaussian, and Papoulis' optimum-L polynomials built from Legendre
polynomials. The kinds are the textbook frequency mappings of the lowpass
prototype, checked themselves against scipy's own band transforms. What has
no closed form here (the linear-phase response, the even-order elliptic
form and the coupled-resonator bandpass) is held to the properties that
define it. The largest disagreement of each response goes to the log.
"""

import csv
import io
import json
import math
import os
import subprocess
import sys
import unittest
from dataclasses import dataclass

try:
    import numpy as np
    from numpy.polynomial import Legendre, Polynomial
    from scipy import optimize, signal
except ImportError as missing:  # a failure, not a skip: CI installs them
    sys.exit(f"response_oracle_test needs numpy and scipy ({missing}); "
             "scripts/install-deps --test installs them")

BINARY = os.environ["FILTR_BINARY"]
HALF_POWER_DB = 10 * math.log10(2)
TOLERANCE_DB = 0.01
CEILING_DB = 80  # the loss up to which a sweep point is compared
LOSSLESS = ["--load", "50", "--ql", "inf", "--qc", "inf"]
ALL_POLE = ["butterworth", "chebyshev", "bessel", "gaussian", "legendre"]
KINDS = ["lowpass", "highpass", "bandpass", "bandstop"]

# The largest |CSV - oracle| of each response, in dB, for the log.
largest_error = {}


def note_error(name, error):
    largest_error[name] = max(largest_error.get(name, 0.0), error)


# ---------------------------------------------------------------------------
# The program


def run(args):
    result = subprocess.run([BINARY, "design", *args], capture_output=True, text=True,
                            timeout=60)
    if result.returncode != 0:
        raise AssertionError(f"filtr design {' '.join(args)} failed: {result.stderr}")
    return result.stdout


def sweep(args, start, stop, points, log=False):
    """The CSV of the design: {variant: (MHz, loss dB, unwrapped phase deg)}."""
    text = run([*args, "--csv", "-", "--sweep", f"{start!r}:{stop!r}:{points}",
                *(["--log"] if log else [])])
    rows = list(csv.DictReader(io.StringIO(text)))
    variants = {}
    for row in rows:
        variants.setdefault(int(row["variant"]), []).append(
            (float(row["frequency_mhz"]), float(row["insertion_loss_db"]),
             float(row["s21_phase_unwrapped_deg"])))
    return {v: tuple(np.array(column) for column in zip(*values))
            for v, values in variants.items()}


def design_json(args):
    return json.loads(run([*args, "--json"]))


# ---------------------------------------------------------------------------
# Lowpass prototypes: loss in dB at the angular frequency w (rad/s), with the
# response's own edge at 1 rad/s (the ripple edge, or the 3.01 dB point).


def zpk_loss(zpk):
    z, p, k = zpk

    def loss(w):
        w = np.minimum(np.asarray(w, dtype=float), 1e9)
        _, h = signal.freqs_zpk(z, p, k, worN=w)
        with np.errstate(divide="ignore"):
            return -20 * np.log10(np.abs(h))

    return loss


def gaussian_loss(n):
    """|H|^-2 = sum_{k<=n} (a w^2)^k / k!, a set by 3.01 dB at 1 rad/s."""
    a = optimize.brentq(lambda a: sum(a**k / math.factorial(k) for k in range(n + 1)) - 2,
                        0.01, 10, xtol=1e-15)
    coefficients = [a**k / math.factorial(k) for k in range(n + 1)]

    def loss(w):
        x = np.asarray(w, dtype=float)**2
        return 10 * np.log10(Polynomial(coefficients)(x))

    return loss


def optimum_l_primitive(n):
    """Papoulis' L_n before its change of variable, as a Legendre series in
    x = 2w^2 - 1: the integral from -1 to x of the square of a sum of
    Legendre polynomials (times x + 1 for an even n), whose coefficients a_i
    grow as 2i + 1 (for an even n only every other one, ending in a_k),
    scaled to 1 at x = 1."""
    if n % 2:
        k = (n - 1) // 2
        integrand = Legendre([2 * i + 1 for i in range(k + 1)])**2
    else:
        k = (n - 2) // 2
        integrand = Legendre([1, 1]) * Legendre(
            [2 * i + 1 if i % 2 == k % 2 else 0 for i in range(k + 1)])**2
    primitive = integrand.integ(lbnd=-1)
    return primitive / primitive(1)


def optimum_l(n):
    """L_n(w^2) as a power series in w."""
    return optimum_l_primitive(n).convert(kind=Polynomial)(Polynomial([-1, 0, 2]))


def legendre_loss(n):
    primitive = optimum_l_primitive(n)

    def loss(w):
        x = 2 * np.asarray(w, dtype=float)**2 - 1
        return 10 * np.log10(1 + primitive(x))

    return loss


@dataclass(frozen=True)
class Case:
    response: str
    kind: str
    n: int
    ripple: float = 0.5
    attenuation: float = 60
    cutoff_at: str = "ripple"
    cutoff: float = 10.0
    lower: float = 10.0
    upper: float = 20.0
    phase_error: float = 0.05

    def args(self):
        args = ["--response", self.response, "--kind", self.kind, "--sections", str(self.n),
                *LOSSLESS]
        if self.kind in ("lowpass", "highpass"):
            args += ["--cutoff", repr(self.cutoff)]
        else:
            args += ["--lower", repr(self.lower), "--upper", repr(self.upper)]
        if self.response in ("chebyshev", "elliptic"):
            args += ["--ripple", repr(self.ripple), "--cutoff-at", self.cutoff_at]
        if self.response == "elliptic":
            args += ["--attenuation", repr(self.attenuation)]
        if self.response == "linear-phase":
            args += ["--phase-error", repr(self.phase_error)]
        return args

    def name(self):
        extra = ""
        if self.response in ("chebyshev", "elliptic"):
            extra = f" ripple {self.ripple} {self.cutoff_at}"
        if self.response == "elliptic":
            extra += f" attenuation {self.attenuation}"
        return f"{self.response} {self.kind} n={self.n}{extra}"

    def log_name(self):
        suffix = " (3db)" if self.cutoff_at == "3db" else ""
        return self.response + suffix


def edge_prototype(case):
    """The lowpass prototype of the case, with its own edge at 1 rad/s."""
    n = case.n
    if case.response == "butterworth":
        return zpk_loss(signal.buttap(n))
    if case.response == "chebyshev":
        return zpk_loss(signal.cheb1ap(n, case.ripple))
    if case.response == "bessel":
        return zpk_loss(signal.besselap(n, norm="mag"))
    if case.response == "elliptic":
        return zpk_loss(signal.ellipap(n, case.ripple, case.attenuation))
    if case.response == "gaussian":
        return gaussian_loss(n)
    if case.response == "legendre":
        return legendre_loss(n)
    raise ValueError(case.response)


def half_power_omega(case, loss):
    """Where the prototype of a ripple-edged response loses 3.01 dB."""
    upper = 10.0
    if case.response == "elliptic":
        _, _, zeros = first_zero(case)
        upper = zeros * (1 - 1e-9)
    return optimize.brentq(lambda w: loss(np.array([w]))[0] - HALF_POWER_DB, 1, upper,
                           xtol=1e-14)


def first_zero(case):
    z, p, k = signal.ellipap(case.n, case.ripple, case.attenuation)
    return z, p, np.min(np.abs(z.imag))


def prototype(case):
    """The prototype with the case's cutoff at 1 rad/s."""
    loss = edge_prototype(case)
    if case.cutoff_at == "3db" and case.response in ("chebyshev", "elliptic"):
        scale = half_power_omega(case, loss)
        return lambda w: loss(np.asarray(w) * scale)
    return loss


def prototype_omega(case, f):
    """The lowpass prototype's frequency for the frequency f of the case's kind:
    s -> s/wc, wc/s, (s^2 + w0^2)/(B s), B s/(s^2 + w0^2)."""
    f = np.asarray(f, dtype=float)
    if case.kind == "lowpass":
        return f / case.cutoff
    if case.kind == "highpass":
        return case.cutoff / f
    centre2 = case.lower * case.upper
    bandwidth = case.upper - case.lower
    if case.kind in ("bandpass", "coupled-bandpass"):
        return np.abs(f * f - centre2) / (f * bandwidth)
    with np.errstate(divide="ignore"):
        return f * bandwidth / np.abs(centre2 - f * f)


def defined(testcase, case, f, loss, variant):
    """The points of a sweep where the CSV has a number. A NaN is let pass
    only at the centre of a band (BandCentreTest holds it there)."""
    undefined = np.isnan(loss)
    if HAS_CENTRE[case.kind]:
        centre = math.sqrt(case.lower * case.upper)
        elsewhere = undefined & (np.abs(f / centre - 1) > 1e-9)
    else:
        elsewhere = undefined
    testcase.assertFalse(elsewhere.any(), f"variant {variant}: NaN at {f[elsewhere]} MHz")
    return ~undefined


HAS_CENTRE = {"lowpass": False, "highpass": False, "bandpass": True, "bandstop": True,
              "coupled-bandpass": True}


def loss_at(case, frequencies):
    """{variant: the CSV's loss at each of one or two frequencies}."""
    low, high = min(frequencies), max(frequencies)
    variants = sweep(case.args(), low, high if high > low else low * 1.001, 2)
    return {v: loss if high > low else loss[:1] for v, (_, loss, _) in variants.items()}


def oracle_loss(case, f):
    return prototype(case)(prototype_omega(case, f))


def default_sweep(case):
    """A logarithmic sweep over the passband and well into both skirts."""
    if case.kind in ("lowpass", "highpass"):
        return case.cutoff / 5, case.cutoff * 5, 601
    return case.lower / 3, case.upper * 3, 801


# ---------------------------------------------------------------------------
# The cases


def closed_form_cases():
    cases = []
    ripples = {2: 3.0, 3: 0.01, 5: 0.5, 8: 1.0, 13: 0.1, 20: 0.2}
    orders = list(ripples)
    for r, response in enumerate(ALL_POLE):
        for k, kind in enumerate(KINDS):
            # every order for the lowpass, four of them (in turn) for the others
            chosen = orders if kind == "lowpass" else [
                orders[(r + k + i) % len(orders)] for i in (0, 2, 3, 5)]
            for n in chosen:
                cases.append(Case(response, kind, n, ripple=ripples[n]))
    # Narrow bands, where the two band transforms differ most from the lowpass one.
    for response in ALL_POLE:
        for kind in ("bandpass", "bandstop"):
            cases.append(Case(response, kind, 6, ripple=0.25, lower=95.0, upper=105.0))
    elliptic = ((3, 0.5, 30), (5, 0.1, 60), (7, 0.1, 60), (9, 0.01, 80), (11, 1.0, 100),
                (13, 0.2, 90), (15, 0.05, 120))
    for k, kind in enumerate(KINDS):
        chosen = elliptic if kind == "lowpass" else elliptic[k::2]
        for n, ripple, attenuation in chosen:
            cases.append(Case("elliptic", kind, n, ripple=ripple, attenuation=attenuation))
    for response in ("chebyshev", "elliptic"):
        for k, kind in enumerate(KINDS):
            for n, ripple, attenuation in ((3, 1.0, 40), (4, 0.5, 50), (7, 0.1, 70),
                                           (15, 0.01, 100))[k % 2::2]:
                if response == "elliptic" and n % 2 == 0:
                    n += 1
                cases.append(Case(response, kind, n, ripple=ripple, attenuation=attenuation,
                                  cutoff_at="3db"))
    cases.append(Case("chebyshev", "lowpass", 20, ripple=2.0, cutoff_at="3db"))
    return cases


class OracleSelfTest(unittest.TestCase):
    """The oracles of this file against published values and scipy."""

    def test_optimum_l_polynomials_are_papoulis_published_ones(self):
        published = {
            3: [0, 0, 1, 0, -3, 0, 3],
            4: [0, 0, 0, 0, 3, 0, -8, 0, 6],
            5: [0, 0, 1, 0, -8, 0, 28, 0, -40, 0, 20],
        }
        for n, coefficients in published.items():
            with self.subTest(n=n):
                np.testing.assert_allclose(optimum_l(n).coef, coefficients, atol=1e-9)
        for n in range(2, 21):
            with self.subTest(n=n):
                self.assertEqual(optimum_l(n).degree(), 2 * n)
                # monotone, from 0 at DC to 1 at the edge
                values = optimum_l_primitive(n)(np.linspace(-1, 1, 2001))
                self.assertTrue(np.all(np.diff(values) >= -1e-12))
                self.assertAlmostEqual(values[0], 0, places=12)

    def test_gaussian_has_its_half_power_point_at_one(self):
        for n in (2, 5, 20):
            with self.subTest(n=n):
                self.assertAlmostEqual(gaussian_loss(n)(np.array([1.0]))[0], HALF_POWER_DB,
                                       places=10)

    def test_kind_mappings_agree_with_scipy_band_transforms(self):
        for response, design in (("butterworth", lambda n, w, b: signal.butter(
                n, w, btype=b, analog=True, output="zpk")),
                                 ("chebyshev", lambda n, w, b: signal.cheby1(
                                     n, 0.5, w, btype=b, analog=True, output="zpk")),
                                 ("elliptic", lambda n, w, b: signal.ellip(
                                     n, 0.5, 60, w, btype=b, analog=True, output="zpk"))):
            for kind, btype in (("lowpass", "lowpass"), ("highpass", "highpass"),
                                ("bandpass", "bandpass"), ("bandstop", "bandstop")):
                case = Case(response, kind, 5, ripple=0.5, attenuation=60, cutoff=10.0,
                            lower=10.0, upper=20.0)
                edges = case.cutoff if kind in ("lowpass", "highpass") else [case.lower,
                                                                             case.upper]
                f = np.geomspace(1, 100, 501)
                f = f[np.abs(f * f - 200) > 1]
                with self.subTest(response=response, kind=kind):
                    expected = zpk_loss(design(5, edges, btype))(f)
                    mine = oracle_loss(case, f)
                    shown = expected < 150
                    np.testing.assert_allclose(mine[shown], expected[shown], atol=1e-7)

    def test_even_chebyshev_prototype_peaks_at_unit_gain(self):
        loss = edge_prototype(Case("chebyshev", "lowpass", 8, ripple=1.0))
        w = np.linspace(0, 1, 20001)
        self.assertAlmostEqual(np.min(loss(w)), 0, places=6)
        self.assertAlmostEqual(loss(np.array([0.0]))[0], 1.0, places=9)


class ClosedFormResponseTest(unittest.TestCase):
    """The insertion loss of both ladders at every point where the oracle's
    loss is at most 80 dB, within 0.01 dB."""

    def test_every_response_and_kind(self):
        for case in closed_form_cases():
            with self.subTest(case.name()):
                self.check(case)

    def check(self, case):
        start, stop, points = default_sweep(case)
        variants = sweep(case.args(), start, stop, points, log=True)
        self.assertEqual(sorted(variants), [1, 2])
        for variant, (f, loss, _) in variants.items():
            self.assertEqual(len(f), points)
            expected = oracle_loss(case, f)
            compared = expected <= CEILING_DB
            compared &= defined(self, case, f, loss, variant)
            self.assertGreater(np.count_nonzero(compared), 50)
            error = np.abs(loss[compared] - expected[compared])
            worst = int(np.argmax(error))
            note_error(case.log_name(), float(error[worst]))
            self.assertLessEqual(
                error[worst], TOLERANCE_DB,
                f"variant {variant} at {f[compared][worst]:.9g} MHz: "
                f"{loss[compared][worst]:.6f} dB, expected {expected[compared][worst]:.6f} dB")


class BandCentreTest(unittest.TestCase):
    """At the centre of a band, and a rounding either side of it, where every
    resonator of the ladder is at resonance: no loss for a bandpass, at least
    the ceiling's for a bandstop, and a number either way."""

    def test_centre_to_the_last_bit(self):
        for response, n in (("butterworth", 2), ("butterworth", 3), ("elliptic", 3), ("elliptic", 4),
                            ("elliptic", 5)):
            for kind in ("bandpass", "bandstop"):
                case = Case(response, kind, n, ripple=0.5, attenuation=30)
                centre = math.sqrt(case.lower * case.upper)
                for frequency in (math.nextafter(centre, 0), centre,
                                  math.nextafter(centre, math.inf)):
                    with self.subTest(f"{case.name()} at {frequency!r} MHz"):
                        variants = sweep(case.args(), frequency, frequency * 1.001, 2)
                        for variant, (_, loss, phase) in variants.items():
                            self.assertFalse(np.isnan(loss[0]) or np.isnan(phase).any(),
                                             f"variant {variant}: {loss[0]} dB, {phase} deg")
                            if kind == "bandpass":
                                self.assertAlmostEqual(loss[0], 0, delta=TOLERANCE_DB)
                            else:
                                self.assertGreaterEqual(loss[0], CEILING_DB)


class EllipticStopbandEdgeTest(unittest.TestCase):
    """The printed stopband edge of a classical (odd) elliptic design is where
    scipy's prototype first reaches the attenuation, mapped to the kind."""

    def test_edge_of_each_kind(self):
        for kind in KINDS:
            for n, ripple, attenuation, cutoff_at in ((3, 0.5, 30, "ripple"),
                                                      (7, 0.1, 60, "ripple"),
                                                      (11, 1.0, 100, "3db"),
                                                      (15, 0.05, 120, "ripple")):
                case = Case("elliptic", kind, n, ripple=ripple, attenuation=attenuation,
                            cutoff_at=cutoff_at)
                with self.subTest(case.name()):
                    loss = edge_prototype(case)
                    _, _, zero = first_zero(case)
                    omega = optimize.brentq(
                        lambda w: loss(np.array([w]))[0] - attenuation, 1, zero * (1 - 1e-12),
                        xtol=1e-14)
                    if cutoff_at == "3db":
                        omega /= half_power_omega(case, loss)
                    printed = design_json(case.args())["stopbandEdgeMHz"]
                    expected = stopband_edges(case, omega)
                    np.testing.assert_allclose(np.atleast_1d(printed), expected, rtol=1e-7)


def stopband_edges(case, omega):
    """The frequencies of the case's kind where the prototype is at omega."""
    if case.kind == "lowpass":
        return [case.cutoff * omega]
    if case.kind == "highpass":
        return [case.cutoff / omega]
    bandwidth = case.upper - case.lower
    centre2 = case.lower * case.upper
    half = bandwidth * omega if case.kind == "bandpass" else bandwidth / omega
    root = math.sqrt(half * half + 4 * centre2)
    return [(root - half) / 2, (root + half) / 2]


class EvenEllipticTest(unittest.TestCase):
    """The even-order elliptic form, equally terminated: equiripple passband
    loss up to the ripple, no loss at the prototype's DC, and at least the
    attenuation from the printed stopband edge on, reached at that edge."""

    def test_equiripple_properties(self):
        orders = ((2, 0.5, 10), (4, 0.1, 40), (6, 0.1, 60), (8, 1.0, 80), (10, 0.01, 70),
                  (14, 0.2, 120))
        for k, kind in enumerate(KINDS):
            for i, (n, ripple, attenuation) in enumerate(orders):
                # every order for the lowpass, three (in turn) for the others
                if kind != "lowpass" and (i + k) % 2:
                    continue
                for cutoff_at in ("ripple", "3db"):
                    if kind != "lowpass" and (i // 2 + k + (cutoff_at == "3db")) % 2:
                        continue
                    case = Case("elliptic", kind, n, ripple=ripple, attenuation=attenuation,
                                cutoff_at=cutoff_at)
                    with self.subTest(case.name()):
                        self.check(case)

    def check(self, case):
        edges = np.atleast_1d(design_json(case.args())["stopbandEdgeMHz"])
        start, stop, _ = default_sweep(case)
        variants = sweep(case.args(), start, stop, 1601, log=True)
        self.assertEqual(sorted(variants), [1, 2])
        omega_stop = float(np.max(prototype_omega(case, edges)))
        self.assertGreater(omega_stop, 1)
        np.testing.assert_allclose(prototype_omega(case, edges), omega_stop, rtol=1e-9)
        level = case.ripple if case.cutoff_at == "ripple" else HALF_POWER_DB
        for variant, (f, loss, _) in variants.items():
            omega = prototype_omega(case, f)
            number = defined(self, case, f, loss, variant)
            passband = loss[(omega <= 1) & number]
            stopband = loss[(omega >= omega_stop) & number]
            note = f"variant {variant}"
            self.assertLessEqual(np.max(passband), level + TOLERANCE_DB, note)
            if case.cutoff_at == "ripple":
                self.assertGreaterEqual(np.max(passband), case.ripple - 0.05, note)
            self.assertGreaterEqual(np.min(stopband), case.attenuation - TOLERANCE_DB, note)
            note_error("elliptic even (passband excess)", float(np.max(passband)) - level)
            note_error("elliptic even (stopband shortfall)",
                       case.attenuation - float(np.min(stopband)))
        # At the edges themselves: the ripple (or 3.01 dB) and the attenuation;
        # and 0 where the prototype is at DC.
        band_edge = [case.cutoff] if case.kind in ("lowpass", "highpass") else [
            case.lower, case.upper]
        dc = {"lowpass": case.cutoff / 1e4, "highpass": case.cutoff * 1e4,
              "bandpass": math.sqrt(case.lower * case.upper), "bandstop": case.lower / 1e4}
        for frequencies, expected in ((band_edge, level), (list(edges), case.attenuation),
                                      ([dc[case.kind]], 0)):
            for variant, loss in loss_at(case, frequencies).items():
                error = np.max(np.abs(loss - expected))
                if expected:
                    note_error("elliptic even (loss at the edges)", float(error))
                self.assertLessEqual(error, TOLERANCE_DB,
                                     f"variant {variant} at {frequencies} MHz: {loss} dB")


def minimax_phase_error(f, phase):
    """The least largest deviation of phase (deg) from a line through the
    origin over the points f, and the deviations from that line."""
    m = len(f)
    # variables: slope, error; minimise the error with |phase + slope f| <= error
    a = np.block([[f[:, None], -np.ones((m, 1))], [-f[:, None], -np.ones((m, 1))]])
    b = np.concatenate([-phase, phase])
    result = optimize.linprog([0, 1], A_ub=a, b_ub=b, bounds=[(None, None), (0, None)],
                              method="highs")
    slope, error = result.x
    return error, phase + slope * f


class LinearPhaseTest(unittest.TestCase):
    """The equiripple linear-phase response: monotone loss to 3.01 dB at the
    cutoff (or band edges), and for the lowpass a phase within the asked
    error of a straight line through the origin over the passband and on,
    the error rippling at the asked size."""

    def test_lowpass_phase_and_loss(self):
        for n, error in ((2, 0.05), (2, 0.5), (3, 0.05), (3, 0.5), (5, 0.05), (5, 0.5),
                         (7, 0.5), (10, 0.05), (10, 0.5), (15, 0.5), (20, 0.05)):
            case = Case("linear-phase", "lowpass", n, phase_error=error)
            with self.subTest(case.name() + f" phase error {error}"):
                self.check_phase(case)
                self.check_loss(case)

    def test_other_kinds_loss(self):
        for kind in ("highpass", "bandpass", "bandstop"):
            for n in (2, 5, 10):
                case = Case("linear-phase", kind, n, phase_error=0.5 if n == 5 else 0.05)
                with self.subTest(case.name()):
                    self.check_loss(case)

    def check_loss(self, case):
        start, stop, _ = default_sweep(case)
        variants = sweep(case.args(), start, stop, 1001, log=True)
        self.assertEqual(sorted(variants), [1, 2])
        band_edge = [case.cutoff] if case.kind in ("lowpass", "highpass") else [
            case.lower, case.upper]
        edge_loss = loss_at(case, band_edge)
        for variant, (f, loss, _) in variants.items():
            # along the prototype's frequency, from its DC to the edge
            omega = prototype_omega(case, f)
            order = np.argsort(omega)
            passband = loss[order][omega[order] <= 1]
            self.assertTrue(np.all(np.diff(passband) >= -1e-9),
                            f"variant {variant}: the passband loss is not monotone")
            edge = edge_loss[variant]
            error = float(np.max(np.abs(edge - HALF_POWER_DB)))
            note_error("linear-phase (3.01 dB edge)", error)
            self.assertLessEqual(error, TOLERANCE_DB, f"variant {variant}: edges {edge}")
        dc = {"lowpass": case.cutoff / 1e4, "highpass": case.cutoff * 1e4,
              "bandpass": math.sqrt(case.lower * case.upper), "bandstop": case.lower / 1e4}
        for variant, loss in loss_at(case, [dc[case.kind]]).items():
            self.assertLess(loss[0], 1e-6, f"variant {variant}: loss where the prototype is at DC")

    def check_phase(self, case):
        asked = case.phase_error
        variants = sweep(case.args(), case.cutoff / 100, case.cutoff * 6, 600)
        for variant, (f, _, phase) in variants.items():
            def error_to(index):
                return minimax_phase_error(f[:index + 1], phase[:index + 1])

            # the longest band from DC whose error stays within 1.05x the asked one
            low, high = 1, len(f) - 1
            if error_to(high)[0] <= 1.05 * asked:
                low = high
            while low < high:
                middle = (low + high + 1) // 2
                if error_to(middle)[0] <= 1.05 * asked:
                    low = middle
                else:
                    high = middle - 1
            _, deviation = error_to(low)
            band = f[low]
            # The error ripples at the asked size: an equiripple approximation
            # with n poles swings n + 1 times to the asked error (the last one
            # at the band's end, which the sweep may step over), a maximally
            # flat delay once; n swings of at least 0.8x the asked error.
            extremes = alternations(deviation, 0.8 * asked)
            self.assertGreaterEqual(extremes, case.n,
                                    f"variant {variant}: {extremes} ripples up to {band} MHz")
            # From n = 3 on the ripples reach past the cutoff: the whole
            # passband is within the asked error.
            if case.n >= 3:
                at_cutoff = error_to(int(np.searchsorted(f, case.cutoff)))[0] / asked
                note_error("linear-phase (passband phase error / asked)", at_cutoff)
                self.assertGreaterEqual(band, case.cutoff, f"variant {variant}")
                self.assertLessEqual(at_cutoff, 1.05, f"variant {variant}")
                self.assertGreaterEqual(at_cutoff, 0.95, f"variant {variant}")


def alternations(deviation, threshold):
    """How many times the deviation swings to at least threshold with a sign
    other than its last swing's."""
    count, last = 0, 0
    for value in deviation:
        if abs(value) >= threshold and np.sign(value) != last:
            count += 1
            last = np.sign(value)
    return count


class CoupledBandpassTest(unittest.TestCase):
    """The coupled-resonator bandpass is a narrowband design: at a relative
    bandwidth of 1 % its centre has the prototype's loss at DC and its
    skirts pass through the edge loss (3.01 dB, or the ripple) within 2 % of
    the bandwidth of the band edges."""

    def test_centre_and_edges(self):
        for response in [*ALL_POLE, "linear-phase"]:
            for n in (3, 8, 20):
                case = Case(response, "coupled-bandpass", n, ripple=0.5, lower=99.5,
                            upper=100.5)
                with self.subTest(case.name()):
                    self.check(case)

    def check(self, case):
        variants = sweep(case.args(), 98.0, 102.0, 4001)
        self.assertEqual(sorted(variants), [1])
        f, loss, _ = variants[1]
        centre = math.sqrt(case.lower * case.upper)
        at_centre = sweep(case.args(), centre, centre * (1 + 1e-9), 2)[1][1][0]
        expected_centre = 0.0
        if case.response == "chebyshev" and case.n % 2 == 0:
            expected_centre = case.ripple
        note_error("coupled-bandpass (centre)", abs(at_centre - expected_centre))
        self.assertAlmostEqual(at_centre, expected_centre, delta=TOLERANCE_DB)
        level = case.ripple if case.response == "chebyshev" else HALF_POWER_DB
        inside = np.nonzero(loss <= level + 1e-9)[0]
        bandwidth = case.upper - case.lower
        for found, nominal in ((f[inside[0]], case.lower), (f[inside[-1]], case.upper)):
            shift = abs(found - nominal) / bandwidth
            note_error("coupled-bandpass (edge shift / bandwidth)", shift)
            self.assertLessEqual(shift, 0.02, f"edge at {found} MHz, designed {nominal} MHz")


def tearDownModule():
    print("\nLargest disagreement per response:", file=sys.stderr)
    for name in sorted(largest_error):
        print(f"  {name:45s} {largest_error[name]:.3g}", file=sys.stderr)


if __name__ == "__main__":
    unittest.main()
