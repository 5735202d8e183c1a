"""LC ladder filters designed as `filtr design` designs them.

    import numpy, filtr
    d = filtr.design(kind="bandpass", response="chebyshev", sections=5,
                     lower=88, upper=108, ripple=0.1)
    ladder = d.variants[0]
    for element in ladder.elements:
        print(element.name, element.value, element.unit)
    r = ladder.response(numpy.linspace(50e6, 150e6, 1001))
    loss_db = -20 * numpy.log10(abs(r.s21))

design() takes the options of `filtr design` as keyword arguments (dashes as
underscores), with the command's ranges and in its units (MHz, ohms, dB); a
value the command refuses raises ValueError with the command's message. The
results are in SI units (Hz, H, F, ohms, s). The outputs of the command are
methods of the design: json(), summary(), csv(), touchstone(), spice(),
report(); Variant.network() gives a variant as a scikit-rf Network. A
diplexer or an absorptive filter (kind="diplexer", "absorptive-lowpass",
"absorptive-highpass") is a ThreePort: its arms, its three-port figures and
network(), the three-port as a scikit-rf Network.
"""

from . import _filtr
from ._filtr import __version__  # noqa: F401
from ._filtr import (  # noqa: F401
    Absorber,
    AirCoil,
    Arm,
    Branch,
    CheckPoint,
    DeviatedLadder,
    Design,
    Dissipation,
    Element,
    ElementSensitivity,
    ElementStress,
    Figures,
    Fit,
    FittedElement,
    FittedQ,
    FrequencyLoss,
    IntendedSource,
    OptionWarning,
    OrderNeed,
    PartChange,
    PartEdit,
    Percentiles,
    Rating,
    Refined,
    RefinedCheck,
    Response,
    SelfCheck,
    Sensitivity,
    StandardDesign,
    StandardElement,
    StandardValues,
    StopbandMask,
    ThreePort,
    ThreePortTolerance,
    TightenedPart,
    Tolerance,
    ToleranceAllocation,
    ToleranceMask,
    ToleranceStopband,
    Variant,
    Winding,
)
from ._help import design_doc


def design(**options):
    # The docstring is the command's help, made below.
    return _filtr.design(**options)


design.__doc__ = design_doc(_filtr.help_text(), _filtr.DESIGN_OPTIONS)


def analyse(ladder, variant=1, **options):
    """A ladder of one's own values, analysed as design() analyses its own.

    ladder is a Variant (of its design's options), the path of a ladder file
    (`filtr analyse LADDER.json`: a variant of the JSON document, or the
    document, whose design is then the default), or such a variant or
    document as a dict (json.loads of it), its values in nanohenries and
    picofarads; variant picks a document's variant. The options are
    design()'s: the design the figures and the self-check judge the ladder
    against, the part models, series=, tolerance= and the others. The
    returned Design has the ladder as its one variant, with response(),
    network() and the outputs. A malformed ladder raises ValueError naming
    the place and what was expected.
    """
    return _filtr.analyse(ladder, variant, **options)


__all__ = ["design", "analyse"] + [name for name in dir(_filtr)
                        if name[0].isupper() and name != "DESIGN_OPTIONS"]
