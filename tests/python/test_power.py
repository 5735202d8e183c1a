"""Ratings in Python: power= gives each element of the ladder to build its Rating, the
same figures as the command's JSON in SI units, and each stress equals a nodal analysis
solved here with numpy: the source's EMF 2*sqrt(P*Rs) behind Rs, the load RL or the
reflection at the phase the record names, every element's voltage and current from the
node voltages."""
import cmath
import math

import numpy as np
import pytest

import filtr
from conftest import design_json

LOWPASS = dict(response="chebyshev", sections=5, ripple=0.1, cutoff=7.3, load=50, power=100,
               ql=math.inf, qc=math.inf)


def nodal_phasors(variant, watts, hertz, reflection):
    """Each element's RMS voltage and current phasors, by name, from the nodal admittance
    matrix of the ladder (single elements, as a polynomial lowpass has)."""
    omega = 2 * math.pi * hertz
    rl, rs = variant.load_ohms, variant.source_ohms
    node, count, parts = 0, 1, []  # node 0 at the load; 'ground' is -1
    for branch in variant.branches:
        (element,) = branch.elements
        z = (1j * omega * element.value if element.name.startswith("L")
             else 1 / (1j * omega * element.value))
        if branch.placement == "shunt":
            parts.append((element.name, node, -1, z))
        else:
            parts.append((element.name, count, node, z))
            node, count = count, count + 1
    y = np.zeros((count, count), complex)
    current = np.zeros(count, complex)
    load = rl * (1 + reflection) / (1 - reflection)
    emf = 2 * math.sqrt(watts * rs)
    y[0, 0] += 1 / load
    y[node, node] += 1 / rs
    current[node] = emf / rs
    for _, a, b, z in parts:
        for p, q in ((a, b), (b, a)):
            if p >= 0:
                y[p, p] += 1 / z
                if q >= 0:
                    y[p, q] -= 1 / z
    volts = np.linalg.solve(y, current)
    at = lambda n: 0 if n < 0 else volts[n]
    return {name: (at(a) - at(b), (at(a) - at(b)) / z) for name, a, b, z in parts}


@pytest.mark.parametrize("vswr", [None, 3.0])
def test_every_stress_is_the_nodal_analysis_at_its_frequency_and_phase(vswr):
    options = dict(LOWPASS, harmonic_dbc=-20) if vswr is None else dict(LOWPASS, vswr=vswr)
    variant = filtr.design(**options).variants[0]
    rho = 0 if vswr is None else (vswr - 1) / (vswr + 1)
    names = [e.name for b in variant.branches for e in b.elements]
    assert [r.element for r in variant.ratings] == names
    for r in variant.ratings:
        for stress, watts in ((r, 100), (r.harmonic, 1)):
            if stress is None:
                assert vswr is not None
                continue
            gamma = cmath.rect(rho, math.radians(stress.peak_volts_load_phase_degrees))
            volts, _ = nodal_phasors(variant, watts, stress.peak_volts_hz, gamma)[r.element]
            assert math.sqrt(2) * abs(volts) == pytest.approx(stress.peak_volts, rel=1e-9)
            gamma = cmath.rect(rho, math.radians(stress.rms_amps_load_phase_degrees))
            _, amps = nodal_phasors(variant, watts, stress.rms_amps_hz, gamma)[r.element]
            assert abs(amps) == pytest.approx(stress.rms_amps, rel=1e-9)


def test_the_records_are_the_json_stresses_in_si_units():
    options = dict(LOWPASS, harmonic_dbc=-30)
    d = filtr.design(**options)
    doc = design_json(options)
    for variant, listed in zip(d.variants, doc["variants"]):
        ratings = {r.element: r for r in variant.ratings}
        for element in listed["inductors"] + listed["capacitors"]:
            r, j = ratings[element["name"]], element["stress"]
            assert r.peak_volts == pytest.approx(j["peakVolts"], rel=1e-12)
            assert r.peak_volts_hz == pytest.approx(j["peakVoltsAtMHz"] * 1e6, rel=1e-12)
            assert r.rms_amps == pytest.approx(j["rmsAmps"], rel=1e-12)
            assert r.at_hz == pytest.approx(j["atMHz"] * 1e6, rel=1e-12)
            assert r.harmonic.peak_volts == pytest.approx(j["harmonic"]["peakVolts"], rel=1e-12)
            assert r.warnings == j["warnings"]
            if element["name"].startswith("C"):
                assert r.rated_volts == j["ratedVolts"] >= 2 * r.peak_volts
            else:
                assert r.least_wire_awg == j["leastWireAwg"]
    assert filtr.design(response="chebyshev", sections=5).variants[0].ratings == []
    with pytest.raises(ValueError, match=r"--vswr and --harmonic-dbc: they need --power WATTS"):
        filtr.design(vswr=2)
