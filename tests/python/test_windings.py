"""Windings in Python: inductors='toroid:CORE' gives each inductor of the ladder to build
its Winding, the command's JSON figures in SI units, and the turns and values worked out
here from L = AL*N^2 with T50-2's published AL of 49 uH per 100 turns (4.9 nH/turn^2)."""
import math

import pytest

import filtr
from conftest import design_json

FORTY_METRES = dict(response="chebyshev", sections=7, ripple=0.1, cutoff=7.5, load=50,
                    inductors="toroid:T50-2")


def test_every_inductor_is_wound_as_the_json_says():
    d = filtr.design(**FORTY_METRES)
    doc = design_json(FORTY_METRES)
    for variant, listed in zip(d.variants, doc["variants"]):
        windings = {w.element: w for w in variant.windings}
        assert sorted(windings) == sorted(i["name"] for i in listed["inductors"])
        for inductor in listed["inductors"]:
            w, j = windings[inductor["name"]], inductor["winding"]
            turns = round(math.sqrt(w.wanted_henries / 4.9e-9))
            assert w.turns == j["turns"] == turns
            assert w.achieved_henries == pytest.approx(4.9e-9 * turns**2, rel=1e-12)
            assert w.achieved_henries * 1e9 == pytest.approx(j["achievedNanohenries"], rel=1e-12)
            assert w.wire_metres * 1e3 == pytest.approx(j["wireMillimetres"], rel=1e-12)
            assert w.wire_awg == j["wireAwg"]
            assert w.core == j["core"] == "T50-2"
            assert w.warnings == j["warnings"]
            assert w.srf_hz is None and j["srfMHz"] is None


def test_without_a_core_nothing_is_wound_and_a_wrong_core_is_refused():
    assert filtr.design(response="chebyshev", sections=5).variants[0].windings == []
    with pytest.raises(ValueError, match=r"--inductors: no core T50-3 in the table"):
        filtr.design(inductors="toroid:T50-3")


def nagaoka(ratio):
    """Nagaoka's coefficient from scipy's complete elliptic integrals (of the parameter m = k^2)."""
    from scipy.special import ellipe, ellipk
    k2 = ratio * ratio / (1 + ratio * ratio)
    kc2 = 1 - k2
    return 4 / (3 * math.pi * math.sqrt(kc2)) * (
        kc2 / k2 * (ellipk(k2) - ellipe(k2)) + ellipe(k2) - math.sqrt(k2))


def test_air_coils_have_the_inductance_of_their_turns_and_shape():
    options = dict(FORTY_METRES, inductors="air:10")
    d = filtr.design(**options)
    doc = design_json(options)
    for variant, listed in zip(d.variants, doc["variants"]):
        coils = {c.element: c for c in variant.air_coils}
        for inductor in listed["inductors"]:
            c, j = coils[inductor["name"]], inductor["winding"]
            assert j["core"] == "air" and j["formDiameterMillimetres"] == 10
            # The current sheet of the coil's turns, diameter and length, by scipy.
            diameter, length = c.coil_diameter_metres, c.coil_length_metres
            sheet = (4e-7 * math.pi * math.pi * (diameter / 2) ** 2 * c.turns ** 2
                     * nagaoka(diameter / length) / length)
            assert sheet == pytest.approx(inductor["nanohenries"] * 1e-9, rel=1e-9)
            assert c.achieved_henries == pytest.approx(sheet, rel=1e-9)
            assert j["coilLengthMillimetres"] == pytest.approx(length * 1e3, rel=1e-12)
            assert c.pitch_metres >= 1.5 * c.wire_metres
            assert c.warnings == j["warnings"] == []
            # Medhurst's self-capacitance, and the resonance it makes with the coil.
            assert c.self_capacitance_farads * 1e12 == pytest.approx(
                j["selfCapacitancePicofarads"], rel=1e-12)
            srf = 1 / (2 * math.pi * math.sqrt(c.achieved_henries * c.self_capacitance_farads))
            assert c.srf_hz == pytest.approx(srf, rel=1e-9)
            assert j["srfMHz"] == pytest.approx(srf / 1e6, rel=1e-9)
