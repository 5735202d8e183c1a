#!/usr/bin/env bash
# Times the start of the program as a whole process, `filtr design
# --version` (which loads everything the program links and exits at once),
# and names the shared libraries it loads: the window display module and
# SDL must not be among them.
#
#   bench/startup.sh [FILTR] [RUNS]
#
# FILTR is the program (default build/release/filtr); RUNS defaults to 200.
# Prints the best and the median wall-clock time of one run.
set -euo pipefail
cd "$(dirname "$0")/.."

filtr=${1:-build/release/filtr}
runs=${2:-200}

if ! "$filtr" design --version > /dev/null 2>&1; then
  echo "$filtr does not run 'design'; build it (cmake --preset release &&" \
       "cmake --build --preset release --target filtr) or name the program" >&2
  exit 2
fi

libraries=$(LD_DEBUG=files "$filtr" design --version 2>&1 > /dev/null |
            sed -n 's/.*file=\([^ ]*\) .*generating link map.*/\1/p')
echo "shared libraries loaded ($(wc -l <<< "$libraries")):" $(xargs -n1 basename <<< "$libraries")
if grep -qiE 'sdl|filtr_window_display' <<< "$libraries"; then
  echo "the window display is loaded at start" >&2
  exit 1
fi

# Microseconds, read from bash's own clock (5.0 or later) so that timing
# starts no process of its own.
times=()
for ((i = 0; i < runs; i++)); do
  start=${EPOCHREALTIME/[.,]/}
  "$filtr" design --version > /dev/null
  end=${EPOCHREALTIME/[.,]/}
  times+=($(( end - start )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
best=${sorted[0]}
median=${sorted[$(( runs / 2 ))]}
printf 'filtr design --version: best %d.%03d ms, median %d.%03d ms over %d runs\n' \
  $(( best / 1000 )) $(( best % 1000 )) $(( median / 1000 )) $(( median % 1000 )) "$runs"
