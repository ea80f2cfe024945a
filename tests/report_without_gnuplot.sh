#!/bin/sh
# Runs bench/report.py with no gnuplot on PATH: it must print the table it
# computed, then say what is missing and which package brings it, and end
# with status 2.
# usage: report_without_gnuplot.sh PYTHON REPORT_PY RESULTS_JSON SCRATCH_DIR
python=$1 report=$2 results=$3 scratch=$4
mkdir -p "$scratch" || exit 1
# The interpreter itself, not a wrapper script that would need a PATH.
python=$("$python" -c 'import sys; print(sys.executable)') || exit 1
PATH=/var/empty "$python" "$report" "$results" "$scratch/plot.png" \
  >"$scratch/out" 2>"$scratch/err"
status=$?
fail() {
  echo "report.py without gnuplot: $1"
  cat "$scratch/out" "$scratch/err"
  exit 1
}
[ "$status" = 2 ] || fail "ended with status $status, not 2"
grep -q '^| demo | 10,000 | ' "$scratch/out" || fail "printed no table"
[ "$(cat "$scratch/err")" = "report.py: cannot draw $scratch/plot.png: gnuplot not found (Debian package gnuplot-nox)" ] ||
  fail "did not name gnuplot and its package alone"
[ ! -e "$scratch/plot.png" ] || fail "left a plot behind"
echo "report.py without gnuplot: table printed, then status 2 with the package named"
