#!/usr/bin/python3
"""The speed of Variant.response against the C++ sweep it wraps.

    bench/python_response.py [BUILD_DIR]        (default: build/release)

Times variant.response() of the ladder BM_Sweep/LowPass sweeps (a 20-section
Chebyshev lowpass, QL 50, 10,001 points from 1 to 300 MHz) and runs that
benchmark of BUILD_DIR/filtr_benchmarks; prints the median of each and their
ratio. Not a test: the ratio is meant to stay within 1.5.
"""

import json
import os
import subprocess
import sys
import timeit

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release"))
sys.path.insert(0, os.path.join(BUILD, "python"))

import numpy  # noqa: E402

import filtr  # noqa: E402

POINTS = 10_001
REPETITIONS = 9


def cpp_seconds():
    """The median real time of BM_Sweep/LowPass over its repetitions."""
    run = subprocess.run(
        [os.path.join(BUILD, "filtr_benchmarks"), "--benchmark_filter=^BM_Sweep/LowPass$",
         "--benchmark_format=json", f"--benchmark_repetitions={REPETITIONS}"],
        capture_output=True, text=True, check=True)
    runs = json.loads(run.stdout)["benchmarks"]
    median = next(b for b in runs if b.get("aggregate_name") == "median")
    return median["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3}[median["time_unit"]]


def python_seconds():
    """The median of REPETITIONS timings, each the mean of enough calls for 0.2 s."""
    variant = filtr.design(response="chebyshev", sections=20, ql=50).variants[0]
    hertz = numpy.linspace(1e6, 300e6, POINTS)
    timer = timeit.Timer(lambda: variant.response(hertz))
    calls, _ = timer.autorange()
    times = sorted(t / calls for t in timer.repeat(REPETITIONS, calls))
    return times[len(times) // 2]


def main():
    python = python_seconds()
    cpp = cpp_seconds()
    print(f"C++ sweep (BM_Sweep/LowPass): {cpp * 1e6:9.1f} us")
    print(f"variant.response():           {python * 1e6:9.1f} us")
    print(f"ratio:                        {python / cpp:9.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
