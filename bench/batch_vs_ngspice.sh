#!/usr/bin/env bash
# Times the whole batch run `filtr design ... --csv` against `ngspice -b` on
# the netlist filtr exports for the same ladders and sweep, as whole
# processes, and prints the best of several runs of each and their ratio.
#
#   bench/batch_vs_ngspice.sh [FILTR] [RUNS]
#
# FILTR is the program (default build/release/filtr); RUNS defaults to 5. The
# design is a 20-section Chebyshev lowpass, both variants, with lossy
# inductors and capacitors, swept over 10,001 points.
set -euo pipefail
cd "$(dirname "$0")/.."

filtr=${1:-build/release/filtr}
runs=${2:-5}
design=(design --kind lowpass --response chebyshev --sections 20 --cutoff 100
        --ql 60 --qc 400 --sweep 1:400:10001)

if ! "$filtr" design --version > /dev/null 2>&1; then
  echo "$filtr does not run 'design'; build it (cmake --preset release &&" \
       "cmake --build --preset release) or name the program" >&2
  exit 2
fi
command -v ngspice > /dev/null || { echo "ngspice is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$filtr" "${design[@]}" --spice "$work/ladder.cir" > /dev/null

# The best wall-clock time of a command over the runs, in seconds.
best_time() {
  local best=""
  for ((i = 0; i < runs; i++)); do
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null 2>&1
    end=$(date +%s%N)
    local t=$((end - start))
    if [[ -z "$best" || $t -lt $best ]]; then best=$t; fi
  done
  awk -v ns="$best" 'BEGIN { printf "%.4f", ns / 1e9 }'
}

filtr_s=$(best_time "$filtr" "${design[@]}" --csv "$work/sweep.csv")
ngspice_s=$(cd "$work" && best_time ngspice -b ladder.cir)
points=$(($(wc -l < "$work/sweep.csv") - 1))

echo "ladder: 20-section Chebyshev lowpass, 2 variants, lossy, ${points} sweep points in all"
echo "filtr design --csv: ${filtr_s} s (best of ${runs})"
echo "ngspice -b:         ${ngspice_s} s (best of ${runs})"
awk -v a="$filtr_s" -v b="$ngspice_s" 'BEGIN { printf "ratio: filtr is %.1f times faster\n", b / a }'
