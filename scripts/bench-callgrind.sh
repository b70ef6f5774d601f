#!/usr/bin/env bash
# Instructions per object, the deterministic figure beside the bench's
# times: runs pcb9-host under callgrind on the 25,000-object board of each
# mix and splits the instructions between the plug-in (its own code and the
# libraries it calls, without the host functions it calls back) and the host
# (everything else in the process: start-up, the PcbApi_ calls, the exit).
# Prints a Markdown table and writes it to bench/callgrind.md.
#
#   scripts/bench-callgrind.sh [--objects N] [BUILD]
#
# BUILD is a tree with pcb9-host, libpcb9import.so and pcb9-benchgen
# (default: build-bench/, built here as scripts/bench.sh builds it).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
exec </dev/null

OBJECTS=25000
if [ "${1:-}" = "--objects" ]; then OBJECTS="$2"; shift 2; fi
BUILD="${1:-$PCB9_ROOT/build-bench}"
if [ $# -eq 0 ]; then
  pcb9_install_packages libbenchmark-dev valgrind
  pcb9_configure "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPCB9_BENCH=ON -DPCB9_TESTS=OFF >/dev/null
  pcb9_build "$BUILD" pcb9-host pcb9import pcb9-benchgen >/dev/null
fi
BIN="$BUILD/bin"
WORK=$(mktemp -d "$BUILD/callgrind.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

OUT="$PCB9_ROOT/bench/callgrind.md"
{
  echo "Instructions (callgrind, Ir) per object importing the $OBJECTS-object board of each mix, level 9."
  echo
  echo "| Mix | Whole process Ir/object | Plug-in Ir/object | Host Ir/object | of which PcbApi_ calls |"
  echo "|---|---:|---:|---:|---:|"
  for mix in realistic pads-same pads-distinct nets-distinct pad-heavy; do
    "$BIN/pcb9-benchgen" "$mix" "$OBJECTS" 9 "$WORK/$mix.PCB" >/dev/null
    valgrind --tool=callgrind --dump-instr=no --callgrind-out-file="$WORK/$mix.out" \
      "$BIN/pcb9-host" import "$WORK/$mix.PCB" >/dev/null 2>&1
    read -r total plugin host callbacks < <(python3 "$PCB9_ROOT/bench/callgrind_objects.py" \
      "$WORK/$mix.out" libpcb9import.so pcb9-host,libMorvik.so "$OBJECTS")
    echo "| $mix | $total | $plugin | $host | $callbacks |"
  done
} | tee "$OUT"
