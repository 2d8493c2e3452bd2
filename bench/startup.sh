#!/bin/bash
# Start-up time, memory after start, and processor use while a task is timed,
# for the program and for a bare Qt window with the same controls, under Xvfb.
#
#   bench/startup.sh [BUILD_DIR] [RUNS]
#
# Needs a Release build (README), Xvfb, xwininfo (x11-utils) and xdotool.
set -eu
build=${1:-build}
runs=${2:-15}
program=$build/brindlewax
bare=$build/bench/bench_bare_window
for tool in Xvfb xwininfo xdotool; do
  command -v $tool >/dev/null || { echo "needs $tool (apt-get install xvfb x11-utils xdotool)"; exit 1; }
done

# -noreset: Xvfb otherwise resets when its last client leaves, and a program
# starting meanwhile finds no display.
display=${BENCH_DISPLAY:-:97} # another free display when several benches run at once
Xvfb $display -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Starts $1 and waits for the window named $2 to be viewable; sets $pid and
# $ms, the milliseconds from exec to then.
start_and_wait() {
  local cmd=$1 title=$2 t0 t1
  t0=$(date +%s%N)
  $cmd >/dev/null 2>&1 &
  pid=$!
  until xwininfo -name "$title" 2>/dev/null | grep -q IsViewable; do sleep 0.002; done
  t1=$(date +%s%N)
  ms=$(( (t1 - t0) / 1000000 ))
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
rss_kb() { awk '/VmRSS/ {print $2}' /proc/$1/status; }

measure() {
  local cmd=$1 title=$2 times=() rss=0
  for _ in $(seq $runs); do
    start_and_wait "$cmd" "$title"
    times+=("$ms")
    sleep 0.5
    rss=$(rss_kb $pid)
    kill $pid; wait $pid 2>/dev/null || true
  done
  printf '%s\n' "${times[@]}" | median
  echo "$rss"
}

# The program writes its configuration beside itself; run a copy in a scratch folder.
scratch=$(mktemp -d)
cp "$program" "$scratch/"
program=$scratch/brindlewax
[ -d "$build/data" ] && cp -r "$build/data/." "$scratch/" 2>/dev/null || true
"$program" >/dev/null 2>&1 & pid=$!; sleep 2; kill $pid; wait $pid 2>/dev/null || true

read -r bare_ms bare_rss < <(measure "$bare" "Bare - Untitled" | paste -sd' ')
read -r prog_ms prog_rss < <(measure "$program" "Brindlewax - Untitled" | paste -sd' ')
[ -n "$prog_ms" ] && [ -n "$bare_ms" ] || { echo "a window never showed"; exit 1; }

echo "start to window shown (median of $runs): program ${prog_ms} ms, bare window ${bare_ms} ms," \
     "ratio $(awk -v a=$prog_ms -v b=$bare_ms 'BEGIN {printf "%.2f", a / b}') (budget under 2)"
echo "resident memory after start: program $((prog_rss / 1024)) MB, bare window $((bare_rss / 1024)) MB (budget under 45 MB)"

# Processor while a task is timed: click the first task button, then count the
# process's processor time over a quiet stretch.
start_and_wait "$program" "Brindlewax - Untitled"
win=$(xdotool search --onlyvisible --name "Brindlewax - Untitled" | head -1)
xdotool mousemove --window "$win" 60 55 click 1
until xwininfo -name "Brindlewax" 2>/dev/null | grep -q IsViewable; do sleep 0.01; done
sleep 1
ticks() { awk '{print $14 + $15}' /proc/$pid/stat; }
span=${CPU_SECONDS:-30}
c0=$(ticks); sleep "$span"; c1=$(ticks)
hz=$(getconf CLK_TCK)
echo "processor while timing over ${span} s: $(awk -v d=$((c1 - c0)) -v hz=$hz -v s=$span 'BEGIN {printf "%.3f", 100 * d / hz / s}') % of one core (budget under 0.1 %)"
kill $pid; wait $pid 2>/dev/null || true
rm -rf "$scratch"
