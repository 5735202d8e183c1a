"""`filtr design --kind diplexer` and the absorptive kinds, against oracles of their own:
ngspice on the exported netlist (every S-parameter, lossy), scipy's Butterworth and
Chebyshev prototypes for each arm's transmission, power conservation and the Butterworth
pair's match in closed form, and scikit-rf reading the Touchstone files."""
import json
import math
import shutil
import subprocess

import numpy as np
import pytest
import scipy.optimize
import scipy.signal
import skrf

from conftest import FILTR, command_arguments

PAIRS = {"s11": (0, 0), "s21": (1, 0), "s31": (2, 0), "s22": (1, 1), "s32": (2, 1), "s33": (2, 2)}


def run(options, *more):
    result = subprocess.run([FILTR, "design", *command_arguments(options), *more],
                            capture_output=True, timeout=600, check=False)
    assert result.returncode == 0, result.stderr.decode()
    return result.stdout.decode()


def network(tmp_path, options, name="d"):
    run(options, "--touchstone", str(tmp_path / f"{name}.s3p"))
    return skrf.Network(str(tmp_path / f"{name}.s3p"))


@pytest.mark.parametrize("options", [
    dict(kind="diplexer", response="butterworth", sections=5, cutoff=10, load=50, ql=80,
         qc=400, inductor_srf="120"),
    dict(kind="diplexer", response="chebyshev", ripple=0.2, sections=6, cutoff=3.5, load=75,
         ql=150, qc="inf"),
    dict(kind="absorptive-highpass", response="butterworth", sections=4, cutoff=30, load=50,
         ql=120, qc=900),
    dict(kind="diplexer", response="butterworth", sections=3, cutoff=14, load=50, ql=100,
         qc=500, series="E24"),
])
def test_ngspice_gives_every_s_parameter(tmp_path, options):
    assert shutil.which("ngspice"), "ngspice is needed: scripts/install-deps --test installs it"
    run(options, "--spice", str(tmp_path / "d.cir"), "--csv", str(tmp_path / "d.csv"))
    subprocess.run(["ngspice", "-b", "d.cir"], cwd=tmp_path, capture_output=True, check=True,
                   timeout=600)
    spice = np.genfromtxt(tmp_path / "d_s21.txt", names=True)
    ours = np.genfromtxt(tmp_path / "d.csv", delimiter=",", names=True)
    assert len(spice) == len(ours) == 401
    assert np.allclose(spice["frequency"], ours["frequency_mhz"] * 1e6, rtol=1e-9)
    absorptive = options["kind"].startswith("absorptive")
    # An absorptive highpass' through port is the highpass arm's, port 3 of the three-port.
    names = {"s11": "s11", "s21": "s31", "s22": "s33"} if absorptive else {k: k for k in PAIRS}
    for spice_name, our_name in names.items():
        shown = ours[f"{our_name}_db"] > -250  # far below, both are rounding
        assert np.max(np.abs(spice[spice_name] - ours[f"{our_name}_db"])[shown]) < 1e-3, spice_name


def prototype_power(kind, n, ripple, omega):
    """|H(jw)|^2 of scipy's analog prototype with its edge at 1 rad/s, a singly terminated
    Chebyshev's of even n lifted to 1 at 0 rad/s."""
    if kind == "butterworth":
        b, a = scipy.signal.butter(n, 1, analog=True)
    else:
        b, a = scipy.signal.cheby1(n, ripple, 1, analog=True)
    _, h = scipy.signal.freqs(b, a, worN=np.atleast_1d(omega))
    level = 1 / abs(scipy.signal.freqs(b, a, worN=[1e-9])[1][0]) ** 2
    return np.abs(h) ** 2 * level


@pytest.mark.parametrize("kind, n, ripple", [("butterworth", 3, 0), ("butterworth", 8, 0),
                                              ("chebyshev", 5, 0.1), ("chebyshev", 4, 0.5)])
def test_each_arm_is_its_prototype(tmp_path, kind, n, ripple):
    options = dict(kind="diplexer", response=kind, sections=n, cutoff=10, load=50, ql="inf",
                   qc="inf")
    if ripple:
        options["ripple"] = ripple
        # The synthesis' ripple constant is 17.37 for 40/ln 10.
        ripple = ripple * (40 / math.log(10)) / 17.37
    d = network(tmp_path, options)
    s = d.s
    # The arms' own voltage transfer: the common node is at 1 + S11.
    low = np.abs(s[:, 1, 0] / (1 + s[:, 0, 0])) ** 2
    high = np.abs(s[:, 2, 0] / (1 + s[:, 0, 0])) ** 2
    # Each arm's half power at the crossover: the prototype's 3.01 dB point, found here.
    half = scipy.optimize.brentq(lambda w: prototype_power(kind, n, ripple, w)[0] - 0.5, 0.9, 10)
    w = d.f / 10e6 * half
    assert np.allclose(low, prototype_power(kind, n, ripple, w), rtol=1e-7, atol=1e-14)
    assert np.allclose(high, prototype_power(kind, n, ripple, half ** 2 / w), rtol=1e-7,
                       atol=1e-14)
    # Lossless, power is conserved from the common port whether or not it is matched.
    total = np.sum(np.abs(s[:, :, 0]) ** 2, axis=1)
    assert np.allclose(total, 1, atol=1e-9)
    if kind == "butterworth":
        assert np.allclose(np.abs(s[:, 1, 0]) ** 2 + np.abs(s[:, 2, 0]) ** 2, 1, atol=1e-9)
        assert np.max(20 * np.log10(np.abs(s[:, 0, 0]))) < -40


def test_the_json_and_the_summary_give_the_figures(tmp_path):
    options = dict(kind="absorptive-lowpass", response="butterworth", sections=5, cutoff=20,
                   load=50, ql=200, qc=1000, power=100, harmonic_dbc=-30)
    doc = json.loads(run(options, "--json"))["threePort"]
    assert [a["name"] for a in doc["arms"]] == ["lowpass", "highpass"]
    assert [a["absorbs"] for a in doc["arms"]] == [False, True]
    # The common port's element is the last branch from the far port, in series.
    assert doc["arms"][0]["branches"][-1]["placement"] == "series"
    assert doc["arms"][0]["branches"][-1]["elements"][0]["name"] == "L1"
    absorber = doc["absorber"]
    # The Butterworth arm's 0.1 dB edge, and what the highpass arm takes there: the
    # complementary x^10 / (1 + x^10), a little less with the losses.
    x = (10 ** 0.01 - 1) ** 0.1
    assert absorber["edgeMHz"] == pytest.approx(20 * x, rel=1e-12)
    assert absorber["absorbedFraction"] == pytest.approx(x ** 10 / (1 + x ** 10), rel=0.05)
    assert absorber["watts"] == pytest.approx(100 * absorber["absorbedFraction"], rel=1e-12)
    assert absorber["ratedWatts"] == 5
    assert doc["crossoverMHz"] == pytest.approx(20, rel=0.01)
    text = run(options, "--lang", "en")
    assert (f" Termination: 50.0 Ω at the end of the highpass arm; at {absorber['edgeMHz']:.6f} "
            "MHz, the filter's passband edge, it takes") in text
    assert "; rate it 5 W\n" in text


def test_what_a_three_port_design_does_not_take_is_refused():
    cases = [
        (["--kind", "diplexer", "--series", "E12", "--optimise"],
         "--optimise: a three-port design (--kind diplexer) takes --response"),
        (["--kind", "diplexer", "--tolerance", "5", "--mask", "20:30:20:5"],
         "--mask: a three-port design's mask is RL:ATTEN:MHZ"),
        (["--kind", "diplexer", "--response", "elliptic"],
         "a diplexer's arms are Butterworth or Chebyshev"),
        (["--kind", "diplexer", "--power", "100", "--harmonic-dbc", "-30"],
         "--harmonic-dbc: a diplexer's parts are rated at the power over its whole band"),
        (["--kind", "band-diplexer"], "a band diplexer of two contiguous bandpass channels is "
                                      "not offered"),
    ]
    for arguments, message in cases:
        result = subprocess.run([FILTR, "design", *arguments], capture_output=True, timeout=60,
                                check=False)
        assert result.returncode == 2
        assert result.stderr.decode().startswith("filtr design: " + message), result.stderr


def test_the_modules_three_port_is_the_commands(tmp_path):
    import filtr

    options = dict(kind="diplexer", response="chebyshev", ripple=0.1, sections=5, cutoff=7,
                   load=50, ql=150, qc=800)
    t = filtr.design(**options)
    doc = json.loads(run(options, "--json"))["threePort"]
    assert json.loads(t.json())["threePort"] == doc
    assert t.crossover_hz == pytest.approx(doc["crossoverMHz"] * 1e6, rel=1e-12)
    assert t.worst_return_loss_db == pytest.approx(doc["worstReturnLossDb"], rel=1e-12)
    assert [a.name for a in t.arms] == ["lowpass", "highpass"]
    for arm, record in zip(t.arms, doc["arms"]):
        values = [e.value for b in arm.branches for e in b.elements]
        wanted = [e.get("nanohenries", e.get("picofarads")) * (1e-9 if "nanohenries" in e
                                                                 else 1e-12)
                  for b in record["branches"] for e in b["elements"]]
        assert values == pytest.approx(wanted, rel=1e-12)
    command = network(tmp_path, options)
    ours = t.network(command.f)
    assert ours.nports == 3
    assert np.allclose(ours.s, command.s, rtol=1e-12, atol=1e-15)
    assert t.touchstone() == (tmp_path / "d.s3p").read_text()
    absorptive = filtr.design(kind="absorptive-highpass", sections=3, cutoff=50, load=50)
    assert absorptive.network([60e6, 80e6]).nports == 2
    assert absorptive.absorber.absorbed_fraction > 0
    with pytest.raises(ValueError, match="--fix: a three-port design"):
        filtr.design(kind="diplexer", series="E12", fix="capacitors")


def test_the_plot_draws_the_three_transmissions(tmp_path):
    import struct

    options = dict(kind="diplexer", sections=5, cutoff=10, load=50, ql=200, qc=1000)
    run(options, "--plot", str(tmp_path / "d.png"))
    png = (tmp_path / "d.png").read_bytes()
    assert png[:8] == b"\x89PNG\r\n\x1a\n"
    assert struct.unpack(">II", png[16:24]) == (640, 480)
    text = run(options, "--plot", "-", "--lang", "en")
    assert "\n|S21| lowpass, dB\n" in text
    run(options, "--schematic", str(tmp_path / "arms.png"))
    png = (tmp_path / "arms.png").read_bytes()
    assert png[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", png[16:24]) == (640, 480)
    text = run(dict(options, kind="absorptive-highpass"), "--plot", "-", "--lang", "en")
    assert "\n|S21| filter, dB\n" in text


class Mt19937_64:
    """The C++ standard's std::mt19937_64, as the tolerance trials draw from it."""
    MASK = (1 << 64) - 1

    def __init__(self, seed):
        self.mt = [seed & self.MASK]
        for i in range(1, 312):
            previous = self.mt[-1]
            self.mt.append((6364136223846793005 * (previous ^ (previous >> 62)) + i) & self.MASK)
        self.index = 312

    def __call__(self):
        if self.index >= 312:
            lower = (1 << 31) - 1
            for i in range(312):
                x = (self.mt[i] & ~lower & self.MASK) | (self.mt[(i + 1) % 312] & lower)
                self.mt[i] = self.mt[(i + 156) % 312] ^ (x >> 1) ^ (0xB5026F5AA96619E9 if x & 1
                                                                  else 0)
            self.index = 0
        y = self.mt[self.index]
        self.index += 1
        y ^= (y >> 29) & 0x5555555555555555
        y ^= (y << 17) & 0x71D67FFFEDA60000 & self.MASK
        y ^= (y << 37) & 0xFFF7EEE000000000 & self.MASK
        return y ^ (y >> 43)


def arm_chain(branches, factors, w, ql):
    """The chain matrix of an arm from its common port, each element times its factor (in the
    draw order, from the far port), the inductors' loss w L / QL in series."""
    a, b, c, d = (np.ones_like(w, complex), np.zeros_like(w, complex),
                  np.zeros_like(w, complex), np.ones_like(w, complex))
    for branch, factor in reversed(list(zip(branches, factors))):  # from the common port
        (e,) = branch["elements"]
        if "nanohenries" in e:
            henries = e["nanohenries"] * 1e-9 * factor
            z = 1j * w * henries + w * henries / ql
        else:
            z = 1 / (1j * w * e["picofarads"] * 1e-12 * factor)
        if branch["placement"] == "series":
            a, b, c, d = a, a * z + b, c, c * z + d
        else:
            a, b, c, d = a + b / z, b, c + d / z, d
    return a, b, c, d


def test_standard_values_and_the_tolerance_trials_are_counted_again(tmp_path):
    # E12 arms: each element the series' nearest value in the log sense. The trials drawn
    # again here from std::mt19937_64 and judged by this test's own chain matrices give the
    # command's percentiles and yield.
    options = dict(kind="diplexer", sections=4, cutoff=10, load=50, ql=100, series="E12",
                   tolerance=5, trials=200, seed=42, mask="18:22:20")
    doc = json.loads(run(options, "--json"))["threePort"]
    e12 = np.array([1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2, 10.0])
    arms = [arm["branches"] for arm in doc["arms"]]
    for arm in doc["arms"]:
        for built, designed in zip(arm["branches"], arm["designedBranches"]):
            (e,), (ideal,) = built["elements"], designed["elements"]
            unit = "nanohenries" if "nanohenries" in e else "picofarads"
            decade = 10 ** math.floor(math.log10(ideal[unit]))
            nearest = e12[np.argmin(np.abs(np.log(e12 * decade / ideal[unit])))] * decade
            assert e[unit] == pytest.approx(nearest, rel=1e-12)
    r, fc = 50.0, 10e6
    w = 2 * np.pi * fc * 0.05 * (400 ** (np.arange(201) / 200))
    draw = Mt19937_64(42)
    counts = [len(arm) for arm in arms]
    worst, passed = [], 0
    for _ in range(200):
        factors = [1 + 0.05 * (2 * ((draw() >> 11) * 2.0 ** -53) - 1) for _ in range(sum(counts))]
        chains = [arm_chain(arms[0], factors[:counts[0]], w, 100),
                  arm_chain(arms[1], factors[counts[0]:], w, 100)]
        y = sum((cc * r + dd) / (aa * r + bb) for aa, bb, cc, dd in chains)
        s11 = (1 - r * y) / (1 + r * y)
        worst.append(-20 * np.log10(np.max(np.abs(s11))))
        # Each arm's loss in the other's band: the lowpass at 20 MHz, the highpass at its
        # image about the crossover.
        stops = []
        for arm, f in ((0, 20e6), (1, fc * fc / 20e6)):
            at = [arm_chain(arms[0], factors[:counts[0]], np.array([2 * np.pi * f]), 100),
                  arm_chain(arms[1], factors[counts[0]:], np.array([2 * np.pi * f]), 100)]
            yy = sum((c_ * r + d_) / (a_ * r + b_) for a_, b_, c_, d_ in at)
            s = (1 + (1 - r * yy) / (1 + r * yy)) * r / (at[arm][0] * r + at[arm][1])
            stops.append(-20 * np.log10(abs(s[0])))
        passed += worst[-1] >= 18 and min(stops) >= 22
    tolerance = doc["tolerance"]
    assert tolerance["worstReturnLossDbP50"] == pytest.approx(np.percentile(worst, 50), rel=1e-9)
    assert tolerance["worstReturnLossDbP5"] == pytest.approx(np.percentile(worst, 5), rel=1e-9)
    assert abs(tolerance["yieldPercent"] - 100 * passed / 200) <= 0.5
    assert 0 < passed < 200


def test_the_arms_inductors_wound_on_a_toroid():
    # T50-2: AL 4.9 nH/turn^2 (Amidon's iron powder table). Each inductor of both arms takes
    # the whole turns nearest its value, and the arms are built (and analysed) with them.
    import filtr

    options = dict(kind="diplexer", sections=3, cutoff=10, load=50, ql=200,
                   inductors="toroid:T50-2")
    doc = json.loads(run(options, "--json"))["threePort"]
    for arm in doc["arms"]:
        wound = {w["name"]: w for w in arm["windings"]}
        designed = {e["name"]: e for b in arm["designedBranches"] for e in b["elements"]}
        assert wound and set(wound) == {n for n in designed if n.startswith("L")}
        for b in arm["branches"]:
            (e,) = b["elements"]
            if not e["name"].startswith("L"):
                continue
            w = wound[e["name"]]
            wanted = designed[e["name"]]["nanohenries"]
            turns = min(range(1, 200), key=lambda n: abs(4.9 * n * n - wanted))
            assert w["turns"] == turns
            assert e["nanohenries"] == pytest.approx(4.9 * turns ** 2, rel=1e-12)
    t = filtr.design(**options)
    assert [w.element for w in t.arms[0].windings] == [w["name"] for w in doc["arms"][0]["windings"]]
    assert t.designed_worst_return_loss_db == pytest.approx(doc["designedWorstReturnLossDb"])
    text = run(options, "--lang", "en")
    assert " Inductors wound on T50-2, AL 4.90 nH/turn² (±5 %):" in text
    assert subprocess.run([FILTR, "design", *command_arguments(dict(options, inductors="auto"))],
                          capture_output=True).stderr.decode().startswith(
        "filtr design: --inductors: a three-port design's coils are wound on a toroid")


def test_the_bill_of_materials_lists_both_arms_and_the_termination():
    import csv
    import io

    options = dict(kind="absorptive-lowpass", sections=3, cutoff=21, load=50, series="E12",
                   inductors="toroid:T50-6", power=100)
    doc = json.loads(run(options, "--json"))["threePort"]
    rows = list(csv.DictReader(io.StringIO(run(options, "--bom", "-"))))
    parts = {r: row for row in rows for r in row["references"].split()}
    for base, arm in zip((100, 200), doc["arms"]):
        for b in arm["branches"]:
            (e,) = b["elements"]
            row = parts[f"{e['name'][0]}{base + int(e['name'][1:])}"]
            value = e.get("nanohenries", e.get("picofarads"))
            assert float(row["value"]) == pytest.approx(value, rel=1e-9)
            assert row["series"] == ("" if "nanohenries" in e else "E12")
            assert row["winding"].startswith("T50-6 ") == ("nanohenries" in e)
    assert parts["R3"]["kind"] == "resistor"
    assert parts["R3"]["rating"] == f"{doc['absorber']['ratedWatts']:g} W"
    assert sum(int(row["quantity"]) for row in rows) == len(parts) == 7
    # At the power every part has its rating: a capacitor's voltage, a coil's current.
    assert all(row["rating"].endswith(" V") for row in rows if row["kind"] == "capacitor")
    assert all(row["rating"].endswith(" A RMS") for row in rows if row["kind"] == "inductor")


@pytest.mark.parametrize("options", [
    dict(kind="absorptive-lowpass", sections=5, cutoff=20.9, load=50, ql=150, qc=800,
         power=100, harmonic_dbc=-30),
    dict(kind="diplexer", sections=4, cutoff=10, load=50, ql=150, qc=800, power=100),
])
def test_the_parts_are_rated_for_the_power(options):
    # Every part's voltage and current at the frequencies the ratings name, computed here from
    # the common port's node: the source's EMF 2 sqrt(P R) behind R into both arms' input
    # admittances, then each arm walked from the common port with its own input current.
    doc = json.loads(run(options, "--json"))["threePort"]
    arms = [arm["branches"] for arm in doc["arms"]]
    r = 50.0

    def impedance(e, w, q):
        if "nanohenries" in e:
            henries = e["nanohenries"] * 1e-9
            return 1j * w * henries + w * henries / q[0]
        farads = e["picofarads"] * 1e-12
        return 1 / (1j * w * farads + w * farads / q[1])

    def stresses(branches, f, watts):
        w = 2 * np.pi * f
        zin = []
        for arm in arms:
            z = r  # from the far port's load up to the common port
            for b in arm:
                (e,) = b["elements"]
                ze = impedance(e, w, (150, 800))
                z = z + ze if b["placement"] == "series" else 1 / (1 / z + 1 / ze)
            zin.append(z)
        emf = 2 * math.sqrt(watts * r)
        parallel = 1 / sum(1 / z for z in zin)
        common = emf * parallel / (r + parallel)
        # Walk the arm from the common port: the voltage and current into what remains.
        v, i = common, common / zin[arms.index(branches)]
        found = {}
        rest = [r]
        for b in branches:  # impedances looking towards the load from each branch's far side
            (e,) = b["elements"]
            ze = impedance(e, w, (150, 800))
            z = rest[-1]
            rest.append(z + ze if b["placement"] == "series" else 1 / (1 / z + 1 / ze))
        for k in reversed(range(len(branches))):
            (e,) = branches[k]["elements"]
            ze = impedance(e, w, (150, 800))
            if branches[k]["placement"] == "series":
                found[e["name"]] = (math.sqrt(2) * abs(i * ze), abs(i))
                v = v - i * ze
            else:
                found[e["name"]] = (math.sqrt(2) * abs(v), abs(v / ze))
                i = v / rest[k]
        return found

    for branches, arm in zip(arms, doc["arms"]):
        assert arm["ratings"]
        for rating in arm["ratings"]:
            volts = stresses(branches, rating["peakVoltsAtMHz"] * 1e6, 100)[rating["name"]][0]
            amps = stresses(branches, rating["rmsAmpsAtMHz"] * 1e6, 100)[rating["name"]][1]
            assert rating["peakVolts"] == pytest.approx(volts, rel=1e-9), rating
            assert rating["rmsAmps"] == pytest.approx(amps, rel=1e-9), rating
            harmonic = rating["harmonic"]
            if not doc["absorber"]:
                assert harmonic is None
                continue
            at = harmonic["peakVoltsAtMHz"] * 1e6
            assert at == pytest.approx(2 * doc["absorber"]["edgeMHz"] * 1e6, rel=1e-12)
            assert harmonic["peakVolts"] == pytest.approx(
                stresses(branches, at, 0.1)[rating["name"]][0], rel=1e-9)
    # A 100 W source's current into a matched 50 ohm: sqrt(2) A, which the lowpass arm's
    # coils carry well below the edge.
    assert max(r["rmsAmps"] for r in doc["arms"][0]["ratings"]) > math.sqrt(2)


def test_the_kicad_sheet_carries_the_windings_and_ratings(tmp_path):
    options = dict(kind="absorptive-lowpass", sections=3, cutoff=21, load=50,
                   inductors="toroid:T68-2", power=100)
    run(options, "--kicad", str(tmp_path / "a.kicad_sch"))
    sheet = (tmp_path / "a.kicad_sch").read_text()
    doc = json.loads(run(options, "--json"))["threePort"]
    for base, arm in zip((100, 200), doc["arms"]):
        for w in arm["windings"]:
            reference = f"L{base + int(w['name'][1:])}"
            block = sheet[sheet.index(f'(property "Reference" "{reference}"'):]
            block = block[:block.index("(pin ")]
            assert f'(property "Turns" "{w["turns"]}"' in block
            assert '(property "Core" "T68-2"' in block
            assert '(property "Current" "' in block
