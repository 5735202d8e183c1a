#!/usr/bin/env python3
"""Writes the expected reports of the report tests and of the end-to-end
tests, from the design formulas.

The numbers are computed here, independently of the program: the lowpass
prototype (Butterworth, Chebyshev; one- and two-sided), the lowpass, highpass,
polynomial and coupled-resonator bandpass scalings and the loss estimate, then
laid out as the report (code page 866, CR LF). Run it from anywhere:

    python3 tests/report/golden/make_golden.py

and review the difference before committing a changed golden file.
"""

import math
import os

MHZ = 2 * math.pi * 1e6  # MHz to rad/s
RULE = "~" * 54


# Lowpass prototype g[0..n+1].
def prototype(response, termination, n, ripple_db, source_ohms, load_ohms):
    a = [0.0] + [math.sin((2 * k - 1) * math.pi / (2 * n)) for k in range(1, n + 1)]
    g = [1.0] * (n + 2)
    if response == "butterworth" and termination == "two":
        for k in range(1, n + 1):
            g[k] = 2 * a[k]
        g[n + 1] = 1.0
    elif response == "butterworth":
        c = [0.0] + [math.cos(k * math.pi / (2 * n)) ** 2 for k in range(1, n + 1)]
        g[1] = a[1]
        for k in range(2, n + 1):
            g[k] = a[k - 1] * a[k] / (c[k - 1] * g[k - 1])
    else:
        beta = math.log(1 / math.tanh(ripple_db / 17.37))
        gamma = math.sinh(beta / (2 * n))
        if termination == "two":
            b = [0.0] + [gamma ** 2 + math.sin(k * math.pi / n) ** 2 for k in range(1, n + 1)]
            g[1] = 2 * a[1] / gamma
            for k in range(2, n + 1):
                g[k] = 4 * a[k - 1] * a[k] / (b[k - 1] * g[k - 1])
            g[n + 1] = 1.0 if n % 2 else (1 / math.tanh(beta / 4)) ** 2
        else:
            b = [0.0] + [(gamma ** 2 + math.sin(k * math.pi / (2 * n)) ** 2)
                         * math.cos(k * math.pi / (2 * n)) ** 2 for k in range(1, n + 1)]
            g[1] = a[1] / gamma
            for k in range(2, n + 1):
                g[k] = a[k - 1] * a[k] / (b[k - 1] * g[k - 1])
    if termination == "one":
        g[n + 1] = source_ohms / load_ohms
    return g


def fixed(value, width, decimals):
    if math.isinf(value):
        return ("беск." if value > 0 else "-беск.").rjust(width)
    return "%*.*f" % (width, decimals, value)


def block(title, load, caps, inds, couplings, source):
    lines = [" " + title] if title else []
    lines += [RULE, " R нагр. = " + fixed(load, 6, 1) + " Ом", ""]
    lines += [" C%d = %s пФ" % (j, fixed(c, 7, 1)) for j, c in enumerate(caps, 1)] + [""]
    lines += [" L%d = %s нГн" % (j, fixed(l, 8, 1)) for j, l in enumerate(inds, 1)] + [""]
    if couplings:
        lines += [" Cs%d = %s пФ" % (j, fixed(c, 7, 1)) for j, c in enumerate(couplings, 1)]
        lines += [""]
    lines += [" R ист. = " + fixed(source, 7, 1) + " Ом"]
    return lines


TITLES = {
    "lowpass": " Фильтр низкой частоты ",
    "highpass": " Фильтр высокой частоты ",
    "polynomial": " Полосно-пропускающий полиномиальный фильтр ",
    "quasi": " Полосно-пропускающий квазиполиномиальный фильтр ",
}


def header(d):
    lines = ["", TITLES[d["kind"]] + ("Баттерворта" if d["response"] == "butterworth" else "Чебышева")]
    chebyshev = d["response"] == "chebyshev"
    if chebyshev and d["n"] % 2 == 0:
        lines += [" ВНИМАНИЕ!!! Ф-р Чебышева с четным числом звеньев",
                  " обладает трансформирующими свойствами !!!"]
    if d["kind"] in ("lowpass", "highpass"):
        lines += [" Частота среза " + fixed(d["cutoff"], 10, 6) + " МГц"]
    else:
        lines += [" Частоты среза " + fixed(d["lower"], 10, 6) + " МГц , "
                  + fixed(d["upper"], 10, 6) + " МГц"]
    if chebyshev:
        lines += [" Неравномерность в полосе пропускания " + fixed(d["ripple"], 5, 2) + " dB"]
    return lines + [""]


def lowpass_highpass(d, g):
    n, r = d["n"], d["load"]
    w = MHZ * d["cutoff"]
    if d["kind"] == "lowpass":
        cap = [g[k] / r / w * 1e12 for k in range(n + 1)]
        ind = [g[k] * r / w * 1e9 for k in range(n + 1)]
    else:
        cap = [(1 / g[k]) / r / w * 1e12 for k in range(n + 1)]
        ind = [(r / g[k]) / w * 1e9 for k in range(n + 1)]
    odd = list(range(1, n + 1, 2))
    even = list(range(2, n + 1, 2))
    low = d["kind"] == "lowpass"
    v1 = ([cap[k] for k in (odd if low else even)], [ind[k] for k in (even if low else odd)])
    v2 = ([cap[k] for k in (even if low else odd)], [ind[k] for k in (odd if low else even)])
    rs = g[n + 1] * r
    return (block("Вариант 1", r, *v1, [], rs) + [RULE, ""] + block("Вариант 2", r, *v2, [], rs),
            1.0)


def polynomial(d, g):
    n, r = d["n"], d["load"]
    w1, w2 = MHZ * d["lower"], MHZ * d["upper"]
    dw = w2 - w1
    w0sq = w1 * w2
    v1c, v1l, v2c, v2l = [], [], [], []
    for k in range(1, n + 1):
        lser = g[k] * r / dw * 1e9
        cser = dw / w0sq / g[k] / r * 1e12
        lsh = dw / w0sq / g[k] * r * 1e9
        csh = g[k] / r / dw * 1e12
        if k % 2:  # variant 1 shunt, variant 2 series
            v1c.append(csh), v1l.append(lsh), v2c.append(cser), v2l.append(lser)
        else:
            v1c.append(cser), v1l.append(lser), v2c.append(csh), v2l.append(lsh)
    rs = g[n + 1] * r
    lines = block("Вариант 1", r, v1c, v1l, [], rs) + [RULE, ""] + block("Вариант 2", r, v2c, v2l, [], rs)
    return lines, 2 * dw / (w1 + w2)


def quasi(d, g):
    n, r = d["n"], d["load"]
    w1, w2 = MHZ * d["lower"], MHZ * d["upper"]
    dw = w2 - w1
    narrow = d["upper"] / d["lower"] <= 1.05
    if narrow:
        w0 = math.sqrt(w1 * w2)
        w = dw / w0
    else:
        w0 = (w1 + w2) - math.sqrt((w2 - w1) ** 2 + w1 * w2)
        w = w0 / w1 - w0 / w2
    cr = [0.0] + [g[k] / r / dw for k in range(1, n + 1)]
    ind = [1 / w0 ** 2 / cr[k] * 1e9 for k in range(1, n + 1)]
    gl = 1 / r
    gs = gl / g[n + 1] if d["termination"] == "two" else 1 / d["source"]
    # Interior couplings: J[k] / w0 with J[k] = w·w0·sqrt(Cr[k]·Cr[k+1] / (g[k]·g[k+1])).
    cs = [0.0] * (n + 1)
    for k in range(1, n):
        cs[k] = w * math.sqrt(cr[k] * cr[k + 1] / (g[k] * g[k + 1]))
    if narrow:
        # The end inverters equal the terminations: the end couplings are
        # infinite and add nothing to their end resonators.
        cs[0] = cs[n] = math.inf
        f0 = fn = 0.0
    else:
        j0 = math.sqrt(gl * w0 * cr[1] * w / (g[0] * g[1]))
        jn = math.sqrt(gs * w0 * cr[n] * w / (g[n + 1] * g[n]))
        cs[0] = j0 / (w0 * math.sqrt(1 - (j0 / gl) ** 2))
        cs[n] = jn / (w0 * math.sqrt(1 - (jn / gs) ** 2))
        f0 = cs[0] / ((w0 * cs[0] / gl) ** 2 + 1)
        fn = cs[n] / ((w0 * cs[n] / gs) ** 2 + 1)
    cap = [0.0] * (n + 1)
    cap[1] = cr[1] - f0 - cs[1]
    cap[n] = cr[n] - cs[n - 1] - fn
    for k in range(2, n):
        cap[k] = cr[k] - cs[k - 1] - cs[k]
    lines = block(None, 1 / gl, [c * 1e12 for c in cap[1:]], ind,
                  [c * 1e12 for c in cs], 1 / gs)
    return lines, w


def report(d):
    g = prototype(d["response"], d["termination"], d["n"], d.get("ripple", 0.2),
                  d.get("source", 1000), d["load"])
    body, bandwidth = {"lowpass": lowpass_highpass, "highpass": lowpass_highpass,
                       "polynomial": polynomial, "quasi": quasi}[d["kind"]](d, g)
    q = d["q"] * bandwidth
    loss = 4.343 * sum(g[k] / q for k in range(1, d["n"] + 1))
    lines = header(d) + body + [RULE, "", " Ориентировочные потери " + fixed(loss, 5, 2) + " dB"]
    return "".join(line + "\r\n" for line in lines).encode("cp866")


# The designs of the report tests (here); report_golden_test.cpp sets up the same.
DESIGNS = {
    "lowpass_butterworth_n3.txt": dict(
        kind="lowpass", response="butterworth", termination="two", n=3, cutoff=50, load=75, q=50),
    "highpass_chebyshev_one_sided_n4.txt": dict(
        kind="highpass", response="chebyshev", termination="one", n=4, cutoff=50, ripple=0.2,
        load=75, source=1000, q=50),
    "bandpass_polynomial_n3.txt": dict(
        kind="polynomial", response="butterworth", termination="two", n=3, lower=50, upper=80,
        load=75, q=50),
    "bandpass_quasi_polynomial_n10.txt": dict(
        kind="quasi", response="butterworth", termination="two", n=10, lower=50, upper=80,
        load=75, q=50),
    "lowpass_wide_values.txt": dict(
        kind="lowpass", response="butterworth", termination="one", n=2, cutoff=0.001, load=100,
        source=100000, q=0.01),
    "bandpass_quasi_polynomial_narrow_band.txt": dict(
        kind="quasi", response="chebyshev", termination="two", n=3, lower=100, upper=104,
        ripple=0.5, load=50, q=200),
}


# The designs of the end-to-end tests (tests/e2e/golden) that have no report
# test of their own: what tests/e2e/design_loop_test.py enters in the program,
# the form's starting values accepted as they are.
E2E_DESIGNS = {
    "highpass_butterworth_default.txt": dict(
        kind="highpass", response="butterworth", termination="two", n=3, cutoff=50, load=75, q=50),
    "coupled_bandpass_butterworth_default.txt": dict(
        kind="quasi", response="butterworth", termination="two", n=3, lower=50, upper=80,
        load=75, q=50),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    e2e = os.path.join(here, "..", "..", "e2e", "golden")
    for directory, designs in ((here, DESIGNS), (e2e, E2E_DESIGNS)):
        for name, design in designs.items():
            with open(os.path.join(directory, name), "wb") as f:
                f.write(report(design))


if __name__ == "__main__":
    main()
