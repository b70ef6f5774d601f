#!/usr/bin/env bash
# Import benchmarks: builds a RelWithDebInfo tree with the benchmark tools
# (build-bench/), generates synthetic boards of each mix and size, imports
# each through pcb9-host as a whole process and tabulates wall time (best of
# the runs, 5 unless --runs says otherwise; the sizes of a mix take turns),
# processor time, objects per second, peak memory, the scaling ratio
# t(8N)/t(N) raw and without the empty import's time, and, for the realistic
# mix, the time with --json, the host floor (the same PcbApi_ calls replayed
# without the importer) and the importer's own time per object. For every
# mix at two sizes it times KiCad loading our --kicad export of the same
# board. Last, the instructions per object from scripts/bench-callgrind.sh.
# Writes bench/results.md and the README's performance section.
#
#   scripts/bench.sh [--quick] [--runs N] [--sizes "N1 N2 ..."]
#
# It never waits for a person: every step reads /dev/null, not the terminal.
#
# --quick: boards of 5000 and 40000 objects, one run each. --sizes: these
# sizes for every mix (the scaling ratios of the pairs N, 8N among them; the
# KiCad comparison at those up to 200000).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# No step reads the terminal: an import run from one would show its rule
# dialog there and wait for a person (and a box toggled there changes what
# is measured).
exec </dev/null

RUNS=5
REALISTIC_SIZES=(25000 50000 100000 125000 200000 1000000)
ADVERSARIAL_SIZES=(25000 50000 100000 200000)
SCALING_PAIRS=("25000 200000" "125000 1000000")
KICAD_SIZES=(25000 200000)
FLOOR_MAX=200000  # a floor trace holds every call's arguments: ~3 kB per object
while [ $# -gt 0 ]; do
  case "$1" in
    --quick)
      RUNS=1
      REALISTIC_SIZES=(5000 40000)
      ADVERSARIAL_SIZES=(5000 40000)
      SCALING_PAIRS=("5000 40000")
      KICAD_SIZES=(5000 40000)
      ;;
    --runs) RUNS="$2"; shift ;;
    --sizes)
      read -r -a REALISTIC_SIZES <<<"$2"
      ADVERSARIAL_SIZES=("${REALISTIC_SIZES[@]}")
      SCALING_PAIRS=()
      KICAD_SIZES=()
      for n in "${REALISTIC_SIZES[@]}"; do
        [ "$n" -le 200000 ] && KICAD_SIZES+=("$n")
        for m in "${REALISTIC_SIZES[@]}"; do
          [ "$m" -eq $((8 * n)) ] && SCALING_PAIRS+=("$n $m")
        done
      done
      shift
      ;;
    *) echo "usage: scripts/bench.sh [--quick] [--runs N] [--sizes \"N1 N2 ...\"]" >&2; exit 2 ;;
  esac
  shift
done

BUILD="$PCB9_ROOT/build-bench"
# KiCad (Debian's, with its Python module) is the peer the table compares with.
pcb9_install_packages libbenchmark-dev valgrind "${PCB9_TEST_PACKAGES[@]}"
pcb9_configure "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPCB9_BENCH=ON -DPCB9_TESTS=OFF >/dev/null
pcb9_build "$BUILD" pcb9-host pcb9import pcb9-benchgen pcb9-benchrun pcb9-floor >/dev/null
BIN="$BUILD/bin"
WORK="$BUILD/boards"
mkdir -p "$WORK"

# smaller A [B]: the smaller of two times; A when B is empty.
smaller() { awk -v a="$1" -v b="${2:-}" 'BEGIN { print (b == "" || a < b) ? a : b }'; }

# measured COMMAND...: one run's "WALL MAX_RSS_KB CODE CPU"; fails on a
# failed run.
measured() {
  local line code
  line=$("$BIN/pcb9-benchrun" "$@")
  read -r _ _ code _ <<<"$line"
  [ "$code" -eq 0 ] || { echo "failed ($code): $*" >&2; return 1; }
  echo "$line"
}

# best RUNS COMMAND...: "BEST_WALL MAX_RSS_KB BEST_CPU"; fails on a failed run.
best() {
  local runs="$1" i line wall rss code cpu bw="" br=0 bc=""
  shift
  for ((i = 0; i < runs; i++)); do
    line=$(measured "$@") || return 1
    read -r wall rss code cpu <<<"$line"
    bw=$(smaller "$wall" "$bw")
    bc=$(smaller "$cpu" "$bc")
    [ "$rss" -gt "$br" ] && br=$rss
  done
  echo "$bw $br $bc"
}

# floor_pair BOARD TRACE: "BEST_FLOOR_CPU BEST_IMPORT_CPU", an import and a
# replay of its calls alone (the replayer reads its trace before its clock
# starts) taking turns for RUNS rounds, so that a slow spell of the machine
# weighs on both sides of import/floor alike.
floor_pair() {
  local i line t wall rss code cpu floor="" import=""
  for ((i = 0; i < RUNS; i++)); do
    line=$(measured "$BIN/pcb9-host" import "$1") || return 1
    read -r wall rss code cpu <<<"$line"
    import=$(smaller "$cpu" "$import")
    line=$("$BIN/pcb9-floor" replay "$2")
    t=$(sed -n 's/.* in \([0-9.]*\) s CPU$/\1/p' <<<"$line")
    [ -n "$t" ] || { echo "no replay time in: $line" >&2; return 1; }
    floor=$(smaller "$t" "$floor")
  done
  echo "$floor $import"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
mb() { awk -v k="$1" 'BEGIN { printf "%.0f", k / 1024 }'; }

declare -A BEST_WALL BEST_CPU PEAK_RSS
ROWS=()
KICAD_ROWS=()

# The empty import: a board of the header alone, the fixed cost of starting
# the host, loading the plug-in and making a board that every import pays.
"$BIN/pcb9-benchgen" realistic 0 9 "$WORK/empty.PCB" >/dev/null
line=$(best $((2 * RUNS)) "$BIN/pcb9-host" import "$WORK/empty.PCB")
read -r EMPTY_WALL _ EMPTY_CPU <<<"$line"
rm -f "$WORK/empty.PCB"

# KiCad's load of a board, as its Python module does it, without Python's
# own start-up and the module's import (timed alone, best of the runs).
PYTHON=/usr/bin/python3  # Debian's, for which the pcbnew module is built
KICAD_LOAD='import sys, pcbnew; sys.exit(0 if pcbnew.LoadBoard(sys.argv[1]) else 1)'
line=$(best "$RUNS" "$PYTHON" -c 'import pcbnew')
read -r PY_WALL _ PY_CPU <<<"$line"
minus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", a - b }'; }

# kicad_row MIX LEVEL SIZE BOARD: our import against KiCad's load of our
# KiCad export of the same board, wall and processor time, best of three
# runs. A load that takes more than KICAD_LIMIT seconds (KiCad slows down
# steeply with the number of net classes: one per net of its own width) is
# stopped and shown as more than that.
KICAD_LIMIT=120
kicad_row() {
  local mix="$1" level="$2" size="$3" board="$4" key="$1-$2-$3" i line wall code cpu kw="" kc=""
  "$BIN/pcb9-host" import "$board" --kicad "$board.kicad_pcb" >/dev/null
  for ((i = 0; i < (RUNS < 3 ? RUNS : 3); i++)); do
    line=$("$BIN/pcb9-benchrun" timeout "$KICAD_LIMIT" "$PYTHON" -c "$KICAD_LOAD" "$board.kicad_pcb")
    read -r wall _ code cpu <<<"$line"
    if [ "$code" -eq 124 ]; then
      rm -f "$board.kicad_pcb"
      KICAD_ROWS+=("| $mix | $level | $size | ${BEST_WALL[$key]} | > $KICAD_LIMIT | > $(ratio "$KICAD_LIMIT" "${BEST_WALL[$key]}") | ${BEST_CPU[$key]} | - | - |")
      echo "${KICAD_ROWS[-1]}"
      return
    fi
    [ "$code" -eq 0 ] || { echo "KiCad failed ($code) to load $board.kicad_pcb" >&2; return 1; }
    kw=$(smaller "$wall" "$kw")
    kc=$(smaller "$cpu" "$kc")
  done
  rm -f "$board.kicad_pcb"
  kw=$(minus "$kw" "$PY_WALL")
  kc=$(minus "$kc" "$PY_CPU")
  KICAD_ROWS+=("| $mix | $level | $size | ${BEST_WALL[$key]} | $kw | $(ratio "$kw" "${BEST_WALL[$key]}") | ${BEST_CPU[$key]} | $kc | $(ratio "$kc" "${BEST_CPU[$key]}") |")
  echo "${KICAD_ROWS[-1]}"
}

# One import of each size in turn, RUNS rounds: a slow spell of the machine
# then costs every size one run instead of one size all of its runs, which
# keeps the scaling ratios honest.
import_rounds() {
  local mix="$1" level="$2" r size board line wall rss code cpu key
  shift 2
  for ((r = 0; r < RUNS; r++)); do
    for size in "$@"; do
      board="$WORK/$mix-L$level-$size.PCB"
      line=$(measured "$BIN/pcb9-host" import "$board") || return 1
      read -r wall rss code cpu <<<"$line"
      key="$mix-$level-$size"
      BEST_WALL[$key]=$(smaller "$wall" "${BEST_WALL[$key]:-}")
      BEST_CPU[$key]=$(smaller "$cpu" "${BEST_CPU[$key]:-}")
      if [ "$rss" -gt "${PEAK_RSS[$key]:-0}" ]; then PEAK_RSS[$key]=$rss; fi
    done
  done
}

measure_mix() {
  local mix="$1" level="$2" size board
  shift 2
  for size in "$@"; do "$BIN/pcb9-benchgen" "$mix" "$size" "$level" "$WORK/$mix-L$level-$size.PCB" >/dev/null; done
  import_rounds "$mix" "$level" "$@"
  for size in "$@"; do
    board="$WORK/$mix-L$level-$size.PCB"
    local key="$mix-$level-$size" json="-" jrss="-" fcpu="-" share="-" own="-"
    local iw=${BEST_WALL[$key]} ic=${BEST_CPU[$key]} ir=${PEAK_RSS[$key]}
    if [ "$mix" = realistic ]; then
      local j
      j=$(best "$RUNS" "$BIN/pcb9-host" import "$board" --json "$board.json")
      read -r json jr _ <<<"$j"
      jrss=$(mb "$jr")
      rm -f "$board.json"
      if [ "$size" -le "$FLOOR_MAX" ]; then
        "$BIN/pcb9-floor" record "$board" "$board.trace" >/dev/null
        local pair pcpu
        pair=$(floor_pair "$board" "$board.trace")
        read -r fcpu pcpu <<<"$pair"
        share=$(ratio "$pcpu" "$fcpu")
        own=$(awk -v i="$pcpu" -v e="$EMPTY_CPU" -v f="$fcpu" -v n="$size" \
          'BEGIN { printf "%.2f", (i - e - f) * 1e6 / n }')
        rm -f "$board.trace"
      fi
    fi
    if [ "$level" = 9 ] && [[ " ${KICAD_SIZES[*]} " == *" $size "* ]]; then
      kicad_row "$mix" "$level" "$size" "$board"
    fi
    rm -f "$board" "${board%.PCB}.rpt"
    ROWS+=("| $mix | $level | $size | $iw | $ic | $(awk -v n="$size" -v t="$iw" 'BEGIN { printf "%.0f", n / t }') | $(mb "$ir") | $(awk -v k="$ir" -v n="$size" 'BEGIN { printf "%.0f", k * 1024 / n }') | $json | $jrss | $fcpu | $share | $own |")
    echo "${ROWS[-1]}"
  done
}

for level in 9 7; do measure_mix realistic "$level" "${REALISTIC_SIZES[@]}"; done
for mix in pads-same pads-distinct nets-distinct pad-heavy; do
  measure_mix "$mix" 9 "${ADVERSARIAL_SIZES[@]}"
done

SCALING=()
for key in "realistic 9" "realistic 7" "pads-same 9" "pads-distinct 9" "nets-distinct 9" "pad-heavy 9"; do
  read -r mix level <<<"$key"
  cells=""
  for pair in "${SCALING_PAIRS[@]}"; do
    read -r n m <<<"$pair"
    a=${BEST_WALL["$mix-$level-$n"]:-}
    b=${BEST_WALL["$mix-$level-$m"]:-}
    if [ -n "$a" ] && [ -n "$b" ]; then
      cells+=" $(ratio "$b" "$a") | $(ratio "$(minus "$b" "$EMPTY_WALL")" "$(minus "$a" "$EMPTY_WALL")") |"
    else
      cells+=" - | - |"
    fi
  done
  SCALING+=("| $mix | $level |$cells")
done

RESULTS="$PCB9_ROOT/bench/results.md"
{
  echo "Measured $(date -u '+%Y-%m-%d') on $(nproc) cores ($(uname -m)), best of $RUNS runs, RelWithDebInfo;"
  echo "the boards in the page cache. The empty import (the header alone) takes $EMPTY_WALL s ($EMPTY_CPU s CPU)."
  echo
  echo "| Mix | Level | Objects | Import s | CPU s | Objects/s | Peak MB | Peak B/object | --json s | --json peak MB | Floor CPU s | Import/floor (CPU) | Own CPU µs/object |"
  echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
  printf '%s\n' "${ROWS[@]}"
  echo
  header="| Mix | Level |"
  rule="|---|---:|"
  for pair in "${SCALING_PAIRS[@]}"; do
    read -r n m <<<"$pair"
    header+=" t($m)/t($n) | less the empty import |"
    rule+="---:|---:|"
  done
  echo "$header"
  echo "$rule"
  printf '%s\n' "${SCALING[@]}"
  echo
  echo "KiCad 6 loading our KiCad export of the same board (\`pcbnew.LoadBoard\`, Python's start-up with the"
  echo "module's import, $PY_WALL s ($PY_CPU s CPU), taken off); times x = KiCad's time over our import's."
  echo
  echo "| Mix | Level | Objects | Import s | KiCad load s | x (wall) | Import CPU s | KiCad load CPU s | x (CPU) |"
  echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|"
  printf '%s\n' "${KICAD_ROWS[@]}"
  echo
  "$PCB9_ROOT/scripts/bench-callgrind.sh" --objects "${KICAD_SIZES[0]}" "$BUILD"
} >"$RESULTS"

# The README's section between its two markers becomes the new table.
README="$PCB9_ROOT/README.md"
awk -v results="$RESULTS" '
  /<!-- bench:begin -->/ { print; while ((getline line < results) > 0) print line; skip = 1; next }
  /<!-- bench:end -->/ { skip = 0 }
  !skip { print }
' "$README" >"$README.new" && mv "$README.new" "$README"
echo "Wrote $RESULTS and the README's performance section."
