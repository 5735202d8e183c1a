"""The module's designs against `filtr design --json`: every member of the
JSON document of each design of a table, in the module's names and SI units
(the document has MHz, pF and nH)."""

import math

import pytest

import filtr
from conftest import assert_same_text, design_json, json_number

MHZ, PICO, NANO = 1e6, 1e-12, 1e-9

DESIGNS = [
    pytest.param({}, id="defaults"),
    pytest.param(dict(kind="highpass", response="chebyshev", sections=6, ripple=0.5, cutoff=30),
                 id="highpass-chebyshev-even"),
    pytest.param(dict(kind="bandpass", response="elliptic", sections=5, lower=88, upper=108,
                      attenuation=50), id="bandpass-elliptic"),
    pytest.param(dict(kind="highpass", response="elliptic", sections=4, cutoff=20, ql=80, qc=400),
                 id="highpass-elliptic-even-lossy"),
    pytest.param(dict(kind="coupled-bandpass", response="chebyshev", sections=4, lower=10,
                      upper=11, termination="one-sided", source=50, refine=True),
                 id="coupled-one-sided-refined"),
    pytest.param(dict(kind="coupled-bandpass", lower=10, upper=40), id="coupled-not-buildable"),
    pytest.param(dict(kind="bandstop", response="legendre", sections=4, lower=40, upper=60),
                 id="bandstop-legendre"),
    pytest.param(dict(response="linear-phase", sections=7, phase_error=0.5, qc="inf"),
                 id="linear-phase"),
    pytest.param(dict(termination="one-sided", source=600, sections=4), id="one-sided-lowpass"),
    pytest.param(dict(response="chebyshev", sections="auto", stopband=(40, 80), ripple=0.1),
                 id="stopband-auto"),
    pytest.param(dict(kind="bandpass", response="gaussian", sections=4, lower=60, upper=70,
                      cutoff_at="3db", stopband="30:90"), id="bandpass-gaussian-mask"),
    pytest.param(dict(response="chebyshev", sections=5, series="E12", tolerance=5, trials=50,
                      seed=7, mask=(1, 30, 100), sensitivity=True), id="series-tolerance"),
    pytest.param(dict(response="chebyshev", sections=5, series="E24", fix="capacitors",
                      optimise=True), id="standard-design"),
    pytest.param(dict(sections=4, tolerance=10, trials=40, mask=(3.5, 20, 120, 45),
                      target_yield=95), id="allocation"),
]


def close(value, document, scale=1.0):
    """The module's value is the document's in SI units; None where it has null."""
    if document is None:
        assert value is None
    else:
        assert value == pytest.approx(json_number(document) * scale, rel=1e-12, abs=0)


def check_points(points, document, fields):
    """Records against a list of objects: each (attribute, member, scale)."""
    assert len(points) == len(document)
    for point, entry in zip(points, document):
        for attribute, member, scale in fields:
            close(getattr(point, attribute), entry[member], scale)


def check_elements(elements, document):
    """By name: the module lists them from the load end, the document by kind."""
    expected = {}
    for entry in document:
        units = entry.get("picofarads", entry.get("nanohenries"))
        expected[entry["name"]] = json_number(units) * (PICO if "picofarads" in entry else NANO)
    assert {e.name: e.value for e in elements} == pytest.approx(expected, rel=1e-12, abs=0)


def check_branches(branches, document):
    assert len(branches) == len(document)
    for branch, entry in zip(branches, document):
        assert (branch.placement, branch.arms_joined) == (entry["placement"], entry["armsJoined"])
        assert [(e.name, e.arm) for e in branch.elements] == \
            [(e["name"], e["arm"]) for e in entry["elements"]]
        check_elements(branch.elements, entry["elements"])


def check_dissipation(d, document):
    assert (d.at, d.quality_factors) == (document["at"], document["qualityFactors"])
    for attribute, member, scale in [("frequency_hz", "frequencyMHz", MHZ),
                                     ("inductor_q", "inductorQ", 1), ("capacitor_q", "capacitorQ", 1),
                                     ("estimate_db", "estimateDb", 1), ("exact_db", "exactDb", 1)]:
        close(getattr(d, attribute), document[member], scale)


def check_figures(f, document):
    close(f.reference_hz, document["referenceMHz"], MHZ)
    close(f.reference_loss_db, document["referenceLossDb"])
    close(f.estimate_db, document.get("estimateDb"))
    if "dissipation" in document:
        check_dissipation(f.dissipation, document["dissipation"])
    else:
        assert f.dissipation is None
    close(f.lower_half_power_hz, document["lowerHalfPowerMHz"], MHZ)
    close(f.upper_half_power_hz, document["upperHalfPowerMHz"], MHZ)
    close(f.passband_ripple_db, document["passbandRippleDb"])
    close(f.passband_drop_db, document["passbandDropDb"])
    check_points(f.stopband, document["stopband"],
                 [("frequency_hz", "frequencyMHz", MHZ), ("loss_db", "lossDb", 1)])


CHECK_POINT = [("frequency_hz", "frequencyMHz", MHZ), ("expected_db", "expectedDb", 1),
               ("found_db", "foundDb", 1)]


def check_self_check(c, document):
    assert (c.source, c.agrees) == (document["source"], document["agrees"])
    close(c.tolerance_db, document["toleranceDb"])
    check_points(c.edges, document["edges"], CHECK_POINT)
    close(c.expected_ripple_db, document["expectedRippleDb"])
    close(c.found_ripple_db, document["foundRippleDb"])
    check_points(c.stopband, document["stopband"], CHECK_POINT)
    close(c.transfer_deviation_db, document["transferDeviationDb"])


def check_refined(r, document):
    assert (r.converged, r.iterations) == (document["converged"], document["iterations"])
    close(r.worst_condition_db, document["worstConditionDb"])
    check_branches(r.branches, document["branches"])
    check_figures(r.figures, document["response"])
    c, expected = r.self_check, document["selfCheck"]
    assert c.agrees == expected["agrees"]
    check_points(c.edges, expected["edges"], CHECK_POINT)
    for attribute, member in [("tolerance_db", "toleranceDb"), ("expected_spread_db", "expectedSpreadDb"),
                              ("found_spread_db", "foundSpreadDb"), ("non_monotone_db", "nonMonotoneDb")]:
        close(getattr(c, attribute), expected[member])


def check_standard_values(s, document):
    assert (s.series, s.buildable) == (document["series"], document["buildable"])
    assert len(s.elements) == len(document["elements"])
    for e, entry in zip(s.elements, document["elements"]):
        assert (e.name, e.status) == (entry["name"], entry["status"])
        scale = NANO if entry["unit"] == "nH" else PICO
        assert e.unit == {"nH": "H", "pF": "F"}[entry["unit"]]
        close(e.ideal, entry["ideal"], scale)
        close(e.standard, entry["standard"], scale)
        close(e.error_percent, entry["errorPercent"])
    check_figures(s.figures, document["response"])


def check_spread(p, document, scale=1.0):
    if document is None:
        assert p is None
        return
    for attribute in ("p5", "p50", "p95"):
        close(getattr(p, attribute), document[attribute], scale)


def check_tolerance(t, document):
    assert (t.trials, t.seed, t.sweep_points) == \
        (document["trials"], document["seed"], document["sweepPoints"])
    close(t.percent, document["percent"])
    check_spread(t.passband_loss_db, document["passbandLossDb"])
    check_spread(t.passband_ripple_db, document["passbandRippleDb"])
    check_spread(t.passband_drop_db, document["passbandDropDb"])
    check_spread(t.lower_half_power_hz, document["lowerHalfPowerMHz"], MHZ)
    check_spread(t.upper_half_power_hz, document["upperHalfPowerMHz"], MHZ)
    assert len(t.stopband) == len(document["stopband"])
    for point, entry in zip(t.stopband, document["stopband"]):
        close(point.frequency_hz, entry["frequencyMHz"], MHZ)
        check_spread(point.loss_db, entry["lossDb"])
    mask, expected = t.mask, document["mask"]
    if expected is None:
        assert mask is None
        return
    for attribute, member, scale in [("max_passband_loss_db", "maxPassbandLossDb", 1),
                                     ("min_stopband_db", "minStopbandDb", 1),
                                     ("frequency_hz", "frequencyMHz", MHZ),
                                     ("passband_edge_hz", "passbandEdgeMHz", MHZ),
                                     ("yield_percent", "yieldPercent", 1)]:
        close(getattr(mask, attribute), expected[member], scale)
    check_spread(mask.stopband_db, expected["stopbandDb"])


def check_sensitivity(s, document):
    close(s.step_percent, document["stepPercent"])
    assert [e.element for e in s.elements] == [e["element"] for e in document["elements"]]
    check_points(s.elements, document["elements"],
                 [("reference_loss_db", "referenceLossDb", 1),
                  ("passband_spread_db", "passbandSpreadDb", 1),
                  ("lower_half_power_percent", "lowerHalfPowerPercent", 1),
                  ("upper_half_power_percent", "upperHalfPowerPercent", 1)])
    for e, entry in zip(s.elements, document["elements"]):
        assert e.stopband_db == pytest.approx(entry["stopbandDb"], rel=1e-12, abs=0)


def check_standard_design(s, document):
    assert (s.fixed, s.criterion) == (document["fixed"], document["criterion"])
    for attribute in ("snapped", "solved", "optimised"):
        ladder, expected = getattr(s, attribute), document[attribute]
        if expected is None:
            assert ladder is None
            continue
        check_branches(ladder.branches, expected["branches"])
        close(ladder.deviation_db, expected["deviationDb"])


def check_allocation(a, document):
    assert a.reached == document["reached"]
    for attribute, member in [("target_yield_percent", "targetYieldPercent"),
                              ("start_yield_percent", "startYieldPercent"),
                              ("yield_percent", "yieldPercent")]:
        close(getattr(a, attribute), document[member])
    assert [(p.element, p.percent) for p in a.tightened] == \
        [(p["element"], p["percent"]) for p in document["tightened"]]
    assert a.element_percent == document["elementPercent"]


# The members of a variant that are there only with their options.
OPTIONAL_MEMBERS = [
    ("entered_source_check", "enteredSourceCheck", check_self_check),
    ("refined", "refined", check_refined),
    ("standard_values", "standardValues", check_standard_values),
    ("tolerance", "tolerance", check_tolerance),
    ("sensitivity", "sensitivity", check_sensitivity),
    ("standard_design", "standardDesign", check_standard_design),
    ("tolerance_allocation", "toleranceAllocation", check_allocation),
]


def check_variant(v, document):
    assert v.number == document["variant"]
    close(v.load_ohms, document["loadOhms"])
    close(v.source_ohms, document["sourceOhms"])
    check_elements(v.capacitors, document["capacitors"])
    check_elements(v.inductors, document["inductors"])
    check_elements(v.couplings, document.get("couplings", []))
    check_branches(v.branches, document["branches"])
    assert (v.buildable, v.not_buildable_reason, v.negative_elements) == \
        (document["buildable"], document["notBuildableReason"], document["negativeElements"])
    source = document["intendedSource"]
    if source is None:
        assert v.intended_source is None
    else:
        assert (v.intended_source.source, v.intended_source.suits_entered_source) == \
            (source["source"], source["suitsEnteredSource"])
    check_figures(v.figures, document["response"])
    check_self_check(v.self_check, document["selfCheck"])
    for attribute, member, check in OPTIONAL_MEMBERS:
        if member in document:
            check(getattr(v, attribute), document[member])
        else:
            assert getattr(v, attribute) is None


def check_stopband(d, document):
    edge = document["stopbandEdgeMHz"]
    if isinstance(edge, list):
        assert isinstance(d.stopband_edge_hz, tuple)
        assert d.stopband_edge_hz == pytest.approx(tuple(f * MHZ for f in edge), rel=1e-12, abs=0)
    else:
        close(d.stopband_edge_hz, edge, MHZ)
    mask = document["stopbandMask"]
    if mask is None:
        assert d.stopband_mask is None and d.order_table is None
        return
    m = d.stopband_mask
    assert (m.sections, m.sections_chosen, m.met) == \
        (mask["sections"], mask["sectionsChosen"], mask["met"])
    close(m.attenuation_db, mask["attenuationDb"])
    close(m.frequency_hz, mask["frequencyMHz"], MHZ)
    assert [(o.response, o.sections) for o in d.order_table] == \
        [(o["response"], o["sections"]) for o in document["orderTable"]]


@pytest.mark.parametrize("options", DESIGNS)
def test_design_is_the_commands(options):
    document = design_json(options)
    d = filtr.design(**options)
    design = document["design"]
    assert (d.kind, d.response, d.termination, d.sections, d.cutoff_at, d.elliptic_form) == \
        (design["kind"], design["response"], design["termination"], design["sections"],
         design["cutoffAt"], design["ellipticForm"])
    for attribute, member, scale in [
            ("cutoff_hz", "cutoffMHz", MHZ), ("lower_edge_hz", "lowerEdgeMHz", MHZ),
            ("upper_edge_hz", "upperEdgeMHz", MHZ), ("ripple_db", "rippleDb", 1),
            ("load_ohms", "loadOhms", 1), ("source_ohms", "sourceOhms", 1),
            ("resonator_q", "resonatorQ", 1), ("attenuation_db", "attenuationDb", 1),
            ("phase_error_degrees", "phaseErrorDegrees", 1)]:
        close(getattr(d, attribute), design[member], scale)
    assert d.prototype == pytest.approx(document["prototype"], rel=1e-15, abs=0)
    check_stopband(d, document)
    for attribute, member, scale in [
            ("centre_hz", "centreMHz", MHZ), ("relative_bandwidth", "relativeBandwidth", 1),
            ("effective_q", "effectiveQ", 1), ("loss_estimate_db", "lossEstimateDb", 1)]:
        close(getattr(d, attribute), document[member], scale)
    close(d.inductor_q, document["analysis"]["inductorQ"])
    close(d.capacitor_q, document["analysis"]["capacitorQ"])
    assert len(d.variants) == len(document["variants"])
    for v, expected in zip(d.variants, document["variants"]):
        check_variant(v, expected)


def test_every_optional_member_is_in_the_table():
    """Each optional member of a variant is compared by at least one design."""
    seen = set()
    for param in DESIGNS:
        for variant in design_json(param.values[0])["variants"]:
            seen.update(member for _, member, _ in OPTIONAL_MEMBERS if member in variant)
    assert seen == {member for _, member, _ in OPTIONAL_MEMBERS}


def test_snap_and_tolerance_are_the_options_they_name():
    """snap() and tolerance() make the design again with their options in place
    of the design's own; None takes an option away."""
    d = filtr.design(response="chebyshev", sections=5, series="E6", fix="capacitors")
    snapped = d.snap("E12", fix="all")
    tolerant = snapped.tolerance(5, trials=30, seed=3)
    assert snapped.options == {**d.options, "series": "E12", "fix": "all"}
    document = design_json(dict(response="chebyshev", sections=5, series="E12", fix="all",
                                tolerance=5, trials=30, seed=3))
    for v, expected in zip(tolerant.variants, document["variants"]):
        check_variant(v, expected)
    plain = tolerant.with_options(series=None, fix=None, tolerance=None, trials=None, seed=None)
    assert_same_text(plain.json(), filtr.design(response="chebyshev", sections=5).json())
    assert math.isinf(filtr.design(qc="inf").capacitor_q)
