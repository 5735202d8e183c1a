"""A variant's response as a scikit-rf Network (Variant.network())."""

import numpy

_SKRF_MISSING = ("Variant.network() needs scikit-rf; on Debian, install the package "
                 "python3-scikit-rf")


def network_of(response, source_ohms, load_ohms, name=None):
    """The two-port of `response`: port 1 the source end referred to the source
    resistance, port 2 the load end to the load resistance; S12 is S21."""
    try:
        import skrf
    except ImportError as error:
        raise ImportError(_SKRF_MISSING) from error
    count = len(response)
    s = numpy.empty((count, 2, 2), dtype=complex)
    s[:, 0, 0] = response.s11
    s[:, 1, 0] = response.s21
    s[:, 0, 1] = response.s21
    s[:, 1, 1] = response.s22
    z0 = numpy.broadcast_to(numpy.array([source_ohms, load_ohms], dtype=complex), (count, 2))
    frequency = skrf.Frequency.from_f(numpy.array(response.frequencies), unit="hz")
    return skrf.Network(frequency=frequency, s=s, z0=z0.copy(), name=name)
