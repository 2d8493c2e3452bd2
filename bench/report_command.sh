#!/bin/bash
# The command-line report of a 100,000-entry log, timed from the start of the
# process to its exit, with no display (budget: under 0.2 s), for every
# grouping, and the export of the same log.
#
#   cmake --build build --target brindlewax bench_report
#   bench/report_command.sh [--quick] [BUILD_DIR] [RUNS]      (build, 15 runs)
#
# --quick runs each command once over a log of 1,000 entries: a check that
# the bench still works, in a few seconds, with no verdict on the figures.
set -eu
quick=0
if [ "${1:-}" = --quick ]; then quick=1; shift; fi
build=${1:-build}
runs=${2:-15}
entries=100000
if [ $quick = 1 ]; then runs=1; entries=1000; fi
program=$build/brindlewax
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
log=$scratch/large.tlg
"$build/bench/bench_report" --log "$log" $entries
echo "log: $entries entries, $(( $(stat -c %s "$log") / 1024 )) KB"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Prints the median and the slowest of the runs of the command, and the
# median processor time (user and system), in ms. On a busy machine the
# clock on the wall also counts the time other programs had the processor.
measure() {
  local times=() cpu=() real user sys
  TIMEFORMAT='%R %U %S'
  for _ in $(seq "$runs"); do
    read -r real user sys < <({ time env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
                                 "$@" >/dev/null; } 2>&1)
    times+=($(awk -v r="$real" 'BEGIN {printf "%d", r * 1000}'))
    cpu+=($(awk -v u="$user" -v s="$sys" 'BEGIN {printf "%d", (u + s) * 1000}'))
  done
  echo "$(printf '%s\n' "${times[@]}" | median) $(printf '%s\n' "${times[@]}" | sort -n | tail -1)" \
       "$(printf '%s\n' "${cpu[@]}" | median)"
}

over=0
for by in day week task day,task week,task; do
  read -r ms slowest cpu < <(measure "$program" --report --by "$by" --format csv "$log")
  printf '  --report --by %-9s %4d ms, slowest %4d ms, processor %4d ms\n' "$by" "$ms" "$slowest" "$cpu"
  [ "$ms" -lt 200 ] || over=1
done
read -r ms slowest cpu < <(measure "$program" --export csv "$log")
printf '  --export csv            %4d ms, slowest %4d ms, processor %4d ms\n' "$ms" "$slowest" "$cpu"
echo "process start to exit, median of $runs runs (budget for the report under 200 ms)"
if [ $quick = 1 ]; then
  echo "(a quick run: it shows the bench works; its figures are not judged)"
  exit 0
fi
exit $over
