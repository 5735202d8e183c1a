#!/usr/bin/env bash
# Runs the kit demo in a detached 80 x 25 tmux session of its own and checks
# that the terminal comes back as it was (main screen, same stty settings)
# after a normal end, after std::exit, after SIGTERM, SIGINT, SIGHUP and
# SIGQUIT, and after a crash signal (SIGSEGV); that keys typed ahead all take
# effect; that a too small terminal waits for a resize; and that without a
# terminal the program refuses with exit code 2.
#   terminal_restore_test.sh path/to/textui_kit_demo
set -euo pipefail

demo=$1
work=$(mktemp -d)
run=0
socket="$work/tmux-$run"  # private servers, their sockets go with $work
tmux_() { tmux -S "$socket" -f /dev/null "$@"; }
cleanup() {
  tmux_ kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  tmux_ capture-pane -p -t 0 >&2 || true
  exit 1
}

wait_for() {  # text on the screen, within about 10 s
  for _ in $(seq 100); do
    tmux_ capture-pane -p -t 0 | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "the screen never showed '$1'"
}

wait_for_file() {
  for _ in $(seq 100); do
    [[ -s $1 ]] && return 0
    sleep 0.1
  done
  fail "$1 never appeared"
}

# Starts the demo in a fresh session of the given size; the shell around it
# records the stty settings before and after and the exit code.
start() {
  local width=$1 height=$2
  rm -f "$work"/before "$work"/after "$work"/rc "$work"/pid
  tmux_ kill-server 2>/dev/null || true
  run=$((run + 1))
  socket="$work/tmux-$run"  # a fresh server: no race with the old one
  tmux_ new-session -d -x "$width" -y "$height" \
    "ulimit -c 0; stty -g > '$work/before'; '$demo' --pid-file '$work/pid'; echo \$? > '$work/rc'; stty -g > '$work/after'; sleep 600"
  wait_for_file "$work/pid"
}

expect_restored() {  # expected exit code
  wait_for_file "$work/after"
  [[ $(cat "$work/rc") == "$1" ]] || fail "exit code $(cat "$work/rc"), expected $1"
  cmp -s "$work/before" "$work/after" || fail "stty settings differ after the end"
  [[ $(tmux_ display -p -t 0 '#{alternate_on}') == 0 ]] || fail "still in the alternate screen"
  [[ $(tmux_ display -p -t 0 '#{cursor_flag}') == 1 ]] || fail "cursor left hidden"
}

# Normal end: the menu, the field, "no"; the kept line shows on the main screen.
start 80 25
wait_for "Полосовик"
[[ $(tmux_ display -p -t 0 '#{alternate_on}') == 1 ]] || fail "not in the alternate screen"
tmux_ send-keys -t 0 Up Enter Down Enter
wait_for "ПАРАМЕТРЫ"
tmux_ send-keys -t 0 -l "1e3"
tmux_ send-keys -t 0 Enter
wait_for "[N]"
tmux_ send-keys -t 0 n
expect_restored 0
wait_for "choice 5 cutoff 1000.000000"

# std::exit from inside the dialogue (the run-time error stop leaves so).
start 80 25
wait_for "Полосовик"
tmux_ send-keys -t 0 Enter Escape y
expect_restored 3
wait_for "choice 1 cutoff 50.000000"

# Signals: the terminal is restored and the program dies of the signal.
for signal in TERM INT HUP QUIT SEGV; do
  start 80 25
  wait_for "Полосовик"
  kill -s "$signal" "$(cat "$work/pid")"
  expected=$((128 + $(kill -l "$signal")))
  expect_restored "$expected"
done

# Keys typed ahead all take effect, in order.
start 80 25
tmux_ send-keys -t 0 Down Down Enter Enter
tmux_ send-keys -t 0 -l "7"
tmux_ send-keys -t 0 Enter n
expect_restored 0
wait_for "choice 4 cutoff 7.000000"

# Too small: a notice until the terminal is made large enough.
start 60 20
wait_for "80 x 25"
tmux_ resize-window -t 0 -x 80 -y 25
wait_for "Полосовик"
tmux_ send-keys -t 0 Enter Escape n
expect_restored 0

# Not a terminal: one line on standard error, exit code 2.
set +e
"$demo" < /dev/null > "$work/out" 2> "$work/err"
rc=$?
set -e
[[ $rc == 2 ]] || fail "exit code $rc without a terminal, expected 2"
[[ $(wc -l < "$work/err") == 1 ]] || fail "expected one line on standard error"
[[ ! -s "$work/out" ]] || fail "drew on a standard output that is not a terminal"

echo "terminal restore checks passed"
