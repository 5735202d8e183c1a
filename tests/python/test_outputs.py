"""The design's texts are the command's outputs, byte for byte: the JSON
document, the summary, the sweep CSV, the Touchstone file, the SPICE netlist,
the KiCad schematic and the report; design()'s help is the command's; its arguments make the
same design with the command."""

import re

import pytest

import filtr
from conftest import assert_same_text, design_output

DESIGNS = [
    pytest.param(dict(response="chebyshev", sections=5, ql=80, series="E24"), id="lowpass"),
    pytest.param(dict(kind="bandpass", response="elliptic", sections=4, lower=88, upper=108,
                      sweep=(60, 140, 201), log=True), id="general-synthesis"),
    pytest.param(dict(kind="coupled-bandpass", termination="one-sided", lower=10, upper=11,
                      source=50, stopband=(30, 14)), id="coupled-one-sided"),
]

# (the design's text, the command's arguments that print the same)
OUTPUTS = [
    pytest.param(lambda d: d.json(), ["--json"], id="json"),
    pytest.param(lambda d: d.summary("en"), ["--lang", "en"], id="summary-en"),
    pytest.param(lambda d: d.summary("ru"), ["--lang", "ru"], id="summary-ru"),
    pytest.param(lambda d: d.csv(), ["--csv", "-"], id="csv"),
    pytest.param(lambda d: d.touchstone(), ["--touchstone", "-"], id="touchstone"),
    pytest.param(lambda d: d.touchstone(variant=len(d.variants)),
                 ["--touchstone", "-", "--variant", "LAST"], id="touchstone-last-variant"),
    pytest.param(lambda d: d.spice(), ["--spice", "-"], id="spice"),
    pytest.param(lambda d: d.report(), ["--report", "-"], id="report"),
    pytest.param(lambda d: d.variants[0].kicad(), ["--kicad", "-"], id="kicad"),
    pytest.param(lambda d: d.variants[-1].kicad(), ["--kicad", "-", "--variant", "LAST"],
                 id="kicad-last-variant"),
]


@pytest.mark.parametrize("text, arguments", OUTPUTS)
@pytest.mark.parametrize("options", DESIGNS)
def test_text_is_the_commands_output(options, text, arguments):
    d = filtr.design(**options)
    arguments = [str(len(d.variants)) if a == "LAST" else a for a in arguments]
    produced = text(d)
    expected = design_output(options, *arguments)
    assert_same_text(produced, expected if isinstance(produced, bytes) else expected.decode())


def test_netlist_is_the_one_written_to_its_file(tmp_path):
    options = dict(kind="highpass", sections=4, qc=300)
    path = tmp_path / "hp 1.cir"
    design_output(options, "--spice", str(path))
    assert_same_text(filtr.design(**options).spice(file_name="hp 1.cir"), path.read_text())


def test_report_text_is_the_report_decoded():
    d = filtr.design(kind="bandpass", response="chebyshev")
    text = d.report_text()
    assert text == d.report().decode("cp866")
    assert "\r\n" in text and re.search("[А-я]", text)


def test_sweep_is_the_csvs():
    options = dict(sweep=(3, 30, 7), log=True)
    rows = design_output(options, "--csv", "-").decode().splitlines()[1:]
    mhz = [float(row.split(",")[1]) for row in rows if row.startswith("1,")]
    assert list(filtr.design(**options).sweep_hz / 1e6) == pytest.approx(mhz, rel=1e-9)


def test_arguments_make_the_same_design():
    with pytest.warns(filtr.OptionWarning):
        d = filtr.design(kind="bandstop", response="legendre", sections=4, lower=40, upper=60,
                         phase_error=0.2, sweep=(1, 100, 11), log=True, qc=1e3)
    assert_same_text(design_output({}, *d.arguments, "--json").decode(), d.json())


def help_blocks(help_text):
    """{option: its lines of the command's help joined, blanks collapsed}."""
    blocks, name = {}, None
    for line in help_text.splitlines():
        option = re.match(r"  (?:-\w,)?--([a-z][a-z0-9-]*)", line)
        if option:
            name = option[1]
            blocks[name] = line
        elif name and line.startswith("   "):
            blocks[name] += line
        else:
            name = None
    return {name: " ".join(block.split()) for name, block in blocks.items()}


def test_help_of_design_is_the_commands(help_text):
    """Each option of design() with the command's type and help, the options it
    names under their Python names; the outputs are left out."""
    blocks = help_blocks(help_text)
    entries = filtr.design.__doc__.split("\n\n")
    for name, flag in filtr._filtr.DESIGN_OPTIONS:
        option = name.replace("_", "-")
        entry = next(e for e in entries if e.startswith(f"{name} : "))
        entry = entry.replace(" : True or False", "" if flag else " : True or False")
        expected = re.sub(r"--([a-z][a-z0-9-]*)", lambda m: m[1].replace("-", "_"),
                          blocks[option])
        assert " ".join(entry.replace(" : ", " ", 1).split()) == expected
    outputs = {"help", "version", "json", "lang", "report", "schematic", "csv", "touchstone",
               "variant", "spice", "plot", "plot-delay"}
    assert not outputs & {name for name, _ in filtr._filtr.DESIGN_OPTIONS}
    assert outputs <= set(blocks)


def test_every_public_name_has_a_docstring():
    undocumented = []
    for name in filtr.__all__:
        value = getattr(filtr, name)
        members = vars(value).items() if isinstance(value, type) else []
        for member_name, member in [(name, value)] + [(f"{name}.{m}", v) for m, v in members
                                                      if not m.startswith("_")]:
            if not (getattr(member, "__doc__", None) or "").strip():
                undocumented.append(member_name)
    assert undocumented == []
