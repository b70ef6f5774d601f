#!/usr/bin/env bash
# The viewer page of the realistic synthetic board at two sizes: the HTML
# file's size and the time headless chromium takes to draw it first (best
# of RUNS runs, each in a fresh browser), and the ratios between the sizes.
# Builds the benchmark tree as scripts/bench.sh does (build-bench/).
#
#   scripts/bench-html.sh [--runs N] [--sizes "N1 N2"]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
exec </dev/null

RUNS=3
SIZES=(25000 200000)
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) RUNS="$2"; shift ;;
    --sizes) read -r -a SIZES <<<"$2"; shift ;;
    *) echo "usage: scripts/bench-html.sh [--runs N] [--sizes \"N1 N2\"]" >&2; exit 2 ;;
  esac
  shift
done

BUILD="$PCB9_ROOT/build-bench"
pcb9_install_packages libbenchmark-dev "${PCB9_TEST_PACKAGES[@]}"
pcb9_configure "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPCB9_BENCH=ON -DPCB9_TESTS=OFF >/dev/null
pcb9_build "$BUILD" pcb9-host pcb9import pcb9-benchgen >/dev/null
BIN="$BUILD/bin"
WORK="$BUILD/html"
NODE="$WORK/node"
mkdir -p "$NODE"
cp "$PCB9_ROOT/tests/html/package.json" "$PCB9_ROOT/tests/html/package-lock.json" "$NODE/"
(cd "$NODE" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)

echo "| Objects | HTML bytes | bytes per object | first draw (ms) |"
echo "|---:|---:|---:|---:|"
declare -A BYTES MS
for size in "${SIZES[@]}"; do
  board="$WORK/realistic-$size.PCB"
  "$BIN/pcb9-benchgen" realistic "$size" 9 "$board" >/dev/null
  "$BIN/pcb9-host" import "$board" --html "$board.html" >/dev/null
  BYTES[$size]=$(stat -c %s "$board.html")
  MS[$size]=$(node "$PCB9_ROOT/bench/html_first_draw.js" "$board.html" "$NODE/node_modules" "$RUNS")
  echo "| $size | ${BYTES[$size]} | $((BYTES[$size] / size)) | ${MS[$size]} |"
  rm -f "$board" "${board%.PCB}.rpt" "$board.html"
done
if [ ${#SIZES[@]} -eq 2 ]; then
  a=${SIZES[0]} b=${SIZES[1]}
  awk -v n="$((b / a))" -v s="$(awk -v x="${BYTES[$b]}" -v y="${BYTES[$a]}" 'BEGIN { print x / y }')" \
      -v t="$(awk -v x="${MS[$b]}" -v y="${MS[$a]}" 'BEGIN { print x / y }')" \
      'BEGIN { printf "\nsize x%d: bytes x%.2f, first draw x%.2f\n", n, s, t }'
fi
