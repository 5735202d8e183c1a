"""`filtr fit MEASURED.s2p`: measurements of built filters made here, independently of the
program: the designed ladder's chain matrix by numpy with the parts changed (one and two
off by 7 to 15 %, the coils' Q lower than nominal, a part missing), noise of 0.05 dB and
0.3 degrees rms and a -80 dB floor below -70 dB, written as Touchstone by scikit-rf. The
fit must name exactly the changed parts, recover them within 2 % and three standard
errors, find the coils' Q, flag no other part, and call a missing part unexplained."""
import json
import subprocess

import numpy as np
import pytest
import skrf

from conftest import FILTR, command_arguments, design_json, design_output, run_design

FORTY_METRES = dict(response="chebyshev", sections=7, ripple=0.1, cutoff=7.5, load=50,
                    ql=200, qc=1000)


def measured_network(variant, changes, ql, qc, seed, missing=None):
    """The variant's ladder as built: its parts times their changes, `missing` left out."""
    rng = np.random.default_rng(seed)
    hertz = np.linspace(1e6, 40e6, 401)
    s = np.zeros((len(hertz), 2, 2), complex)
    for i, f in enumerate(hertz):
        w = 2 * np.pi * f
        chain = np.eye(2, dtype=complex)
        for branch in reversed(variant["branches"]):  # from the source end
            (e,) = branch["elements"]
            if e["name"] == missing:
                continue
            factor = changes.get(e["name"], 1)
            if "nanohenries" in e:
                henries = e["nanohenries"] * 1e-9 * factor
                z = 1j * w * henries + w * henries / ql
            else:
                farads = e["picofarads"] * 1e-12 * factor
                z = 1 / (1j * w * farads + w * farads / qc)
            step = [[1, z], [0, 1]] if branch["placement"] == "series" else [[1, 0], [1 / z, 1]]
            chain = chain @ np.array(step, complex)
        (a, b), (c, d) = chain
        r = 50.0
        den = a + b / r + c * r + d
        noisy = lambda x: x * 10 ** (rng.normal(0, 0.05) / 20) * np.exp(
            1j * np.radians(rng.normal(0, 0.3)))
        s21 = noisy(2 / den)
        if 20 * np.log10(abs(s21)) < -70:
            s21 = 10 ** (-80 / 20) * np.exp(1j * rng.uniform(-np.pi, np.pi))
        s[i] = [[noisy((a + b / r - c * r - d) / den), s21],
                [s21, noisy((-a + b / r - c * r + d) / den)]]
    return skrf.Network(frequency=skrf.Frequency.from_f(hertz, unit="hz"), s=s, z0=50)


def fit(path, *more, options=FORTY_METRES):
    run = subprocess.run([FILTR, "fit", str(path), *command_arguments(options), *more],
                         capture_output=True, timeout=600, check=False)
    return run.returncode, run.stdout.decode(), run.stderr.decode()


@pytest.mark.parametrize("changes, ql", [({"L2": 0.886}, 150),
                                          ({"L1": 1.08, "C3": 0.93}, 200),
                                          ({"C2": 1.15}, 120)])
def test_the_fit_names_the_parts_that_are_off(tmp_path, changes, ql):
    variant = design_json(FORTY_METRES)["variants"][0]
    measured_network(variant, changes, ql, 1000, seed=5).write_touchstone(
        str(tmp_path / "built"), form="ri")
    code, out, err = fit(tmp_path / "built.s2p", "--json")
    assert code == 0, err
    result = json.loads(out)["fit"]
    assert result["explains"] and result["converged"]
    assert result["residualDb"] < 0.1
    assert result["belowFloor"] > 0
    for e in result["elements"]:
        expected = (changes.get(e["name"], 1) - 1) * 100
        assert e["determined"]
        assert e["deviationPercent"] == pytest.approx(expected, abs=2)
        assert abs(e["deviationPercent"] - expected) <= 3 * e["standardErrorPercent"] + 0.05
        assert e["outOfTolerance"] == (e["name"] in changes), e
    assert result["q"]["inductors"]["fitted"] == pytest.approx(ql, rel=0.15)
    # Putting the changed parts back brings the ladder within its target: the
    # plan's changes are of those parts alone, and the first one meets it.
    plan = result["changes"]
    assert plan and plan[0]["meets"], plan
    assert plan[0]["predictedWorstDeviationDb"] <= result["targetDb"]
    for change in plan:
        assert {e["name"] for e in change["edits"]} <= set(changes), change


def test_a_coil_a_turn_short_is_rewound(tmp_path):
    # The README's 40 m lowpass wound on T50-2 (4.9 nH/turn^2), its L2 wound with 17 turns
    # for 18: the fit finds 17 turns' worth and says to wind 18.
    options = dict(FORTY_METRES, series="E12", fix="capacitors", optimise=True,
                   inductors="toroid:T50-2")
    doc = design_json(options)
    variant = dict(doc["variants"][0], branches=doc["variants"][0]["woundBranches"])
    measured_network(variant, {"L2": (17 / 18) ** 2}, 150, 1000, seed=9).write_touchstone(
        str(tmp_path / "built"), form="ri")
    code, out, err = fit(tmp_path / "built.s2p", "--json", options=options)
    assert code == 0, err
    result = json.loads(out)["fit"]
    (first, *_) = result["changes"]
    assert (first["name"], first["action"], first["to"], first["meets"]) == (
        "L2", "turns", "18 turns", True)
    assert first["edits"][0]["apparentTurns"] == pytest.approx(17, abs=0.05)
    # The Russian table is UTF-8 throughout, its units and turns in Russian.
    code, out, err = fit(tmp_path / "built.s2p", "--lang", "ru", options=options)
    assert code == 0, err
    assert "1587.6000 нГн" in out and "L2: намотать 18 витков" in out


def test_a_missing_part_is_not_explained_and_the_table_says_so(tmp_path):
    variant = design_json(FORTY_METRES)["variants"][0]
    measured_network(variant, {}, 200, 1000, seed=2, missing="C2").write_touchstone(
        str(tmp_path / "built"), form="ri")
    code, out, err = fit(tmp_path / "built.s2p", "--lang", "en")
    assert code == 0, err
    assert ("the fit does not explain the measurement; a part missing, swapped or shorted "
            "shows so, so check the build before trusting the values") in out


def test_wrong_measurements_and_options_are_refused(tmp_path):
    (tmp_path / "cut.s2p").write_text("# MHz S RI R 50\n1 0 0 1 0 1 0 0\n2 0 0 1 0 1 0 0 0\n")
    (tmp_path / "one.s1p").write_text("# MHz S RI R 50\n1 0.5 0\n2 0.5 0\n")
    # A band far below the cutoff, where the ladder is a through line.
    (tmp_path / "low.s2p").write_text("# Hz S RI R 50\n" + "".join(
        f"{1000 + 100 * i} 0 0 1 0 1 0 0 0\n" for i in range(11)))
    cases = [
        ((tmp_path / "none.s2p",),
         f"{tmp_path / 'none.s2p'}: cannot be read: No such file or directory"),
        ((tmp_path / "cut.s2p",),
         f"{tmp_path / 'cut.s2p'}: line 2: 8 numbers, where a record begins with its "
         "frequency and pairs"),
        ((tmp_path / "one.s1p",),
         f"{tmp_path / 'one.s1p'}: line 2: a frequency with one parameter: a one-port file "
         "(.s1p); only two-port files (.s2p) are read"),
        ((tmp_path / "cut.s2p", "--floor", "5"), "--floor: Value 5 not in range -300 to 0"),
        ((tmp_path / "low.s2p",),
         "low.s2p: the measured band shows none of the parts' values; measure across the "
         "passband and its edges"),
        ((tmp_path / "cut.s2p", "--csv", "x.csv"),
         "the fit prints its table or --json and draws --plot; the ladder's files are filtr "
         "design's"),
    ]
    for arguments, message in cases:
        code, _, err = fit(*arguments)
        assert code == 2, err
        assert err.splitlines()[0].startswith("filtr fit: " + message), err


def test_the_modules_fit_is_the_commands(tmp_path):
    import filtr

    variant = design_json(FORTY_METRES)["variants"][0]
    network = measured_network(variant, {"C2": 1.15}, 120, 1000, seed=4)
    network.write_touchstone(str(tmp_path / "built"), form="ri")
    code, out, err = fit(tmp_path / "built.s2p", "--json")
    assert code == 0, err
    command = json.loads(out)["fit"]
    design = filtr.design(**FORTY_METRES)
    for measured in (network, tmp_path / "built.s2p"):
        ours = design.fit(measured)
        assert ours.residual_db == pytest.approx(command["residualDb"], rel=1e-6)
        for e, j in zip(ours.elements, command["elements"]):
            assert e.element == j["name"]
            assert e.deviation_percent == pytest.approx(j["deviationPercent"], rel=1e-6, abs=1e-6)
            unit = 1e-9 if "nominalNanohenries" in j else 1e-12
            key = "fittedNanohenries" if "nominalNanohenries" in j else "fittedPicofarads"
            assert e.fitted == pytest.approx(j[key] * unit, rel=1e-6)
            assert e.out_of_tolerance == j["outOfTolerance"]
        assert [(c.name, c.action, c.to) for c in ours.changes] == [
            (c["name"], c["action"], c["to"]) for c in command["changes"]]
    mismatched = skrf.Network(frequency=network.frequency, s=network.s, z0=[50, 75])
    with pytest.raises(ValueError, match="referred to different or complex impedances"):
        design.fit(mismatched)
    with pytest.raises(ValueError, match="floor: a level from -300 to 0 dB"):
        design.fit(network, floor=3)
    with pytest.raises(ValueError, match="fit_q: every is not one of kinds, each, none"):
        design.fit(network, fit_q="every")
    # The fitted ladder answers as a ladder: its response at the measured
    # frequencies is the measurement's within the residual.
    ours = design.fit(network)
    response = ours.response(network.f)
    above = 20 * np.log10(np.abs(network.s[:, 1, 0])) > -70
    difference = 20 * np.log10(np.abs(response.s21[above])) - 20 * np.log10(
        np.abs(network.s[above, 1, 0]))
    assert np.sqrt(np.mean(difference ** 2)) == pytest.approx(ours.residual_db, rel=1e-6)
    assert [e.name for b in ours.fitted_branches for e in b.elements] == [
        e.element for e in ours.elements]
    assert np.allclose(ours.network(network.f).s[:, 1, 0], response.s21, rtol=1e-12)
    # Each part's own Q: every element has one, and the kinds' stay as they were.
    each = design.fit(network, fit_q="each")
    assert all(e.q is not None and e.q_standard_error_percent is not None
               for e in each.elements)
    assert each.q["inductors"].standard_error_percent is None
    code, out, err = fit(tmp_path / "built.s2p", "--json", "--fit-q", "each")
    assert code == 0, err
    assert [e["fittedQ"] for e in json.loads(out)["fit"]["elements"]] == pytest.approx(
        [e.q for e in each.elements], rel=1e-6)


def test_the_plot_overlays_the_measurement_and_both_ladders(tmp_path):
    import struct

    variant = design_json(FORTY_METRES)["variants"][0]
    measured_network(variant, {"L2": 0.886}, 150, 1000, seed=5).write_touchstone(
        str(tmp_path / "built"), form="ri")
    code, out, err = fit(tmp_path / "built.s2p", "--plot", tmp_path / "fit.png", "--lang", "en")
    assert code == 0, err
    png = (tmp_path / "fit.png").read_bytes()
    assert png[:8] == b"\x89PNG\r\n\x1a\n"
    assert struct.unpack(">II", png[16:24]) == (640, 480)
    code, out, err = fit(tmp_path / "built.s2p", "--plot", "-", "--lang", "en")
    assert code == 0, err
    assert "\n|S21| measured, dB\n" in out
    code, _, err = fit(tmp_path / "built.s2p", "--plot", tmp_path / "built.s2p")
    assert code == 2 and "the file is read by this design (the measurement)" in err


HIGHPASS = dict(kind="highpass", response="chebyshev", sections=7, ripple=0.1, cutoff=7.5,
                load=50, ql=200, qc=1000)


def ngspice_measurement(tmp_path, netlist, scale, strays, seed):
    """Variant 1 of the exported netlist built with its parts scaled (name: factor) and
    strays added (a capacitance across an inductor and its loss, an inductance in series
    with a capacitor and its loss), swept by ngspice from each port in turn, with noise
    and a floor."""
    subckt = netlist[netlist.index(".subckt filtr_variant1"):netlist.index(".ends filtr_variant1")]
    lines = subckt.splitlines()
    def part(name):  # the part's line and its loss source's
        return [i for i, line in enumerate(lines) if line.split()[0] in (name, "B" + name)]
    for name, factor in scale.items():
        value = lines[part(name)[-1] if name[0] == "L" else part(name)[0]].split()[-1]
        for i in part(name):
            lines[i] = lines[i].replace(value, repr(float(value) * factor))
    for name, stray in strays.items():
        first, second = lines[part(name)[0]].split()[1:3]
        if name[0] == "L":  # BL n_top n_mid, L n_mid 0
            lines.append(f"C{name}_stray {first} {lines[part(name)[1]].split()[2]} {stray!r}")
        else:  # C n_a n_b and BC n_a n_b: their n_b moves to the lead
            for i in part(name):
                lines[i] = lines[i].replace(f" {second} ", f" {name}_lead ", 1).replace(
                    f",{second})", f",{name}_lead)")
            lines.append(f"L{name}_stray {name}_lead {second} {stray!r}")
    deck = "\n".join([
        "* measured", *lines, ".ends filtr_variant1",
        "V1 in1 0 dc 0 ac 1", "R1 in1 p1 50", "X1 p1 q1 filtr_variant1", "RL1 q1 0 50",
        "V2 in2 0 dc 0 ac 1", "R2 in2 q2 50", "X2 p2 q2 filtr_variant1", "RL2 p2 0 50",
        ".ac lin 401 1e6 40e6", ".control", "set wr_singlescale", "set numdgt=17", "run",
        "wrdata 'measured.txt' re(v(p1)) im(v(p1)) re(v(q1)) im(v(q1)) "
        "re(v(q2)) im(v(q2)) re(v(p2)) im(v(p2))",
        "quit", ".endc", ".end", ""])
    (tmp_path / "measured.cir").write_text(deck)
    subprocess.run(["ngspice", "-b", "measured.cir"], cwd=tmp_path, capture_output=True,
                   check=True, timeout=600)
    table = np.loadtxt(tmp_path / "measured.txt")
    hertz = table[:, 0]
    v1, v21, v2, v12 = (table[:, k] + 1j * table[:, k + 1] for k in (1, 3, 5, 7))
    rng = np.random.default_rng(seed)
    def noisy(x):
        return x * 10 ** (rng.normal(0, 0.05, x.shape) / 20) * np.exp(
            1j * np.radians(rng.normal(0, 0.3, x.shape)))
    s21, s12 = noisy(2 * v21), noisy(2 * v12)
    for s in (s21, s12):
        low = 20 * np.log10(abs(s)) < -70
        s[low] = 10 ** (-80 / 20) * np.exp(1j * rng.uniform(-np.pi, np.pi, low.sum()))
    s = np.stack([np.stack([noisy(2 * v1 - 1), s12], -1), np.stack([s21, noisy(2 * v2 - 1)], -1)],
                 -2)
    return skrf.Network(frequency=skrf.Frequency.from_f(hertz, unit="hz"), s=s, z0=50)


def test_ngspice_measured_strays_and_a_part_off(tmp_path):
    # The highpass' L1 6 % high, 10 pF across L2 and 15 nH in C2's leads, as ngspice
    # sweeps the exported netlist so built: the fit with strays finds the two strays and
    # names L1, and nothing else; the fit of a ladder file saved from the design is the
    # same fit, as is Variant.fit() of the module.
    import filtr

    code, netlist, err = run_design(HIGHPASS, "--spice", str(tmp_path / "hp.cir"))
    assert code == 0, err
    ngspice_measurement(tmp_path, (tmp_path / "hp.cir").read_text(), {"L1": 1.06},
                        {"L2": 10e-12, "C2": 15e-9}, seed=21).write_touchstone(
        str(tmp_path / "built"), form="ma")
    code, out, err = fit(tmp_path / "built.s2p", "--json", "--fit-strays", options=HIGHPASS)
    assert code == 0, err
    result = json.loads(out)["fit"]
    assert result["explains"] and result["converged"]
    strays = {e["name"]: e.get("strayPicofarads", e.get("strayNanohenries"))
              for e in result["elements"]}
    errors = {e["name"]: e.get("strayErrorPicofarads", e.get("strayErrorNanohenries"))
              for e in result["elements"]}
    assert {n for n, v in strays.items() if v} == {"L2", "C2"}
    for name, truth in (("L2", 10), ("C2", 15)):
        assert strays[name] == pytest.approx(truth, rel=0.02)
        assert abs(strays[name] - truth) <= 3 * errors[name]
    for e in result["elements"]:
        expected = 6 if e["name"] == "L1" else 0
        assert e["deviationPercent"] == pytest.approx(expected, abs=0.5), e
        assert abs(e["deviationPercent"] - expected) <= 3 * e["standardErrorPercent"] + 0.05
        assert e["outOfTolerance"] == (e["name"] == "L1"), e
    (tmp_path / "design.json").write_bytes(design_output(HIGHPASS, "--json"))
    code, out, err = fit(tmp_path / "built.s2p", tmp_path / "design.json", "--json",
                         "--fit-strays", options={})
    assert code == 0, err
    # The same fit within the file's digits.
    assert json.loads(out)["fit"]["elements"] == [
        {k: pytest.approx(v, rel=1e-6) if isinstance(v, float) else v for k, v in e.items()}
        for e in result["elements"]]
    ours = filtr.design(**HIGHPASS).variants[0].fit(
        skrf.Network(str(tmp_path / "built.s2p")), strays=True)
    for e, j in zip(ours.elements, result["elements"]):
        unit = 1e-12 if "strayPicofarads" in j else 1e-9
        stray = j.get("strayPicofarads", j.get("strayNanohenries"))
        assert (e.element, e.stray) == (j["name"], pytest.approx(stray * unit, rel=1e-6))
    code, _, err = fit(tmp_path / "built.s2p", tmp_path / "design.json", "--report", "r.txt",
                       options={})
    assert code == 2 and "--report: the report is the designed ladder's" in err
