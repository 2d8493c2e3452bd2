#!/bin/bash
# Start-up time, memory after start, and processor use while a task is timed,
# for the program and for a bare Qt window with the same controls, under Xvfb.
#
#   bench/startup.sh [--quick] [BUILD_DIR] [RUNS]
#
# Needs a Release build (README), Xvfb and xdotool. --quick runs everything
# once or twice with a short processor span: a check that the bench still
# works, in a few seconds; its figures are too few to judge by.
set -eu
quick=0
if [ "${1:-}" = --quick ]; then quick=1; shift; fi
build=${1:-build}
runs=${2:-15}
span=${CPU_SECONDS:-30}
if [ $quick = 1 ]; then runs=${2:-2}; span=${CPU_SECONDS:-2}; fi
program=$build/brindlewax
bare=$build/bench/bench_bare_window
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "needs $tool (apt-get install xvfb xdotool)"; exit 1; }
done

# A display of its own, on the first free number.
fifo=$(mktemp -u); mkfifo "$fifo"
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r number <"$fifo"; rm -f "$fifo"
trap 'kill $xvfb 2>/dev/null; rm -rf "${scratch:-}"' EXIT
export DISPLAY=:$number

# Waits up to a minute for a visible window of $pid named $1 (a pattern);
# gives up with a message, so the bench always ends.
wait_for_window() {
  local deadline=$(( $(date +%s) + 60 ))
  until xdotool search --onlyvisible --pid $pid --name "$1" >/dev/null 2>&1; do
    if [ "$(date +%s)" -ge $deadline ] || ! kill -0 $pid 2>/dev/null; then
      echo "no window \"$1\" showed within a minute"; kill $pid 2>/dev/null || true; exit 1
    fi
    sleep 0.002
  done
}

# Starts $1 and waits for the window named $2 to be viewable; sets $pid and
# $ms, the milliseconds from exec to then.
start_and_wait() {
  local cmd=$1 title=$2 t0 t1
  t0=$(date +%s%N)
  $cmd >/dev/null 2>&1 &
  pid=$!
  wait_for_window "^$title\$"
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
# Its recovery records too, so no run offers what an earlier one left.
export XDG_DATA_HOME=$scratch/data
# The default configuration, as a first start writes it, so no start shows a
# message about a missing file.
printf '\r\n\r\n\r\nCourier New\r\n10\r\nFalse\r\n&Design\r\n&Code\r\nCo&mpile\r\n&Test\r\n&PSQ\r\n\r\n\r\n\r\n\r\n\r\n' \
  >"$scratch/Brindlewax.cfg"

read -r bare_ms bare_rss < <(measure "$bare" "Bare - Untitled" | paste -sd' ')
read -r prog_ms prog_rss < <(measure "$program" "Brindlewax - Untitled" | paste -sd' ')
[ -n "$prog_ms" ] && [ -n "$bare_ms" ] || { echo "a window never showed"; exit 1; }

echo "start to window shown (median of $runs): program ${prog_ms} ms, bare window ${bare_ms} ms," \
     "ratio $(awk -v a=$prog_ms -v b=$bare_ms 'BEGIN {printf "%.2f", a / b}') (budget under 2)"
echo "resident memory after start: program $((prog_rss / 1024)) MB, bare window $((bare_rss / 1024)) MB (budget under 45 MB)"

# Processor while a task is timed: click the first task button, then count the
# process's processor time over a quiet stretch.
start_and_wait "$program" "Brindlewax - Untitled"
win=$(xdotool search --onlyvisible --pid $pid --name "^Brindlewax - Untitled$" | head -1)
xdotool mousemove --window "$win" 60 55 click 1
wait_for_window '^Brindlewax$'
sleep 1
ticks() { awk '{print $14 + $15}' /proc/$pid/stat; }
c0=$(ticks); sleep "$span"; c1=$(ticks)
hz=$(getconf CLK_TCK)
[ $quick = 0 ] || echo "(a quick run: it shows the bench works; its figures are too few to judge by)"
echo "processor while timing over ${span} s: $(awk -v d=$((c1 - c0)) -v hz=$hz -v s=$span 'BEGIN {printf "%.3f", 100 * d / hz / s}') % of one core (budget under 0.1 %)"
kill $pid; wait $pid 2>/dev/null || true
