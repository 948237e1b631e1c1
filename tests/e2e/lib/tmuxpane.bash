# Sourced by the tmux end-to-end scripts with the build folder as its
# argument: sets program (day17) and scratch, starts a tmux server of its own
# (removed at exit) and defines the helpers that drive one pane, sdd, and read
# it back. Exits 77 (skipped) when tmux is not installed.
build=$(cd "$1" && pwd) || exit 1
program="$build/bin/day17"
if ! command -v tmux >/dev/null 2>&1; then
    echo "SKIP: tmux is not installed"
    exit 77
fi
[ -x "$program" ] || { echo "FAIL: $program is missing"; exit 1; }

scratch=$(mktemp -d)
# The server's socket lives in the scratch directory and goes with it.
export TMUX_TMPDIR="$scratch"
socket="sdd-$$-$RANDOM"
tm() { tmux -L "$socket" "$@"; }
cleanup() {
    tm kill-server >/dev/null 2>&1 || true
    # The pane's processes may take a moment to go.
    for _ in 1 2 3 4 5; do
        rm -rf "$scratch" 2>/dev/null && return
        sleep 0.1
    done
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    echo "--- the pane:"
    tm capture-pane -p -t sdd 2>/dev/null || true
    exit 1
}

terminal=tmux-256color
infocmp "$terminal" >/dev/null 2>&1 || terminal=screen-256color
cat >"$scratch/tmux.conf" <<EOF
set -g default-terminal $terminal
set -g default-size 80x25
set -g status off
set -g escape-time 0
set -g remain-on-exit on
set -g exit-empty off
EOF

pane() { tm capture-pane -p -t sdd; }
row() { pane | sed -n "$(($1 + 1))p"; }
flag() { tm display-message -p -t sdd "#{$1}"; }

# Waits until the command succeeds; the limit only keeps a broken run from
# hanging.
wait_for() {
    local what=$1
    shift
    for _ in $(seq 100); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    fail "$what"
}
pane_has() { pane | grep -qF -- "$1"; }
pane_lacks() { ! pane | grep -qF -- "$1"; }
flag_is() { [ "$(flag "$1")" = "$2" ]; }

# Starts the pane (80 x 25) running the given shell command line in a clean
# environment (the command may set TERM anew); a second start replaces the
# pane with a new one.
start_pane() {
    local command="env -i TERM=$terminal PATH=/usr/bin:/bin HOME=$scratch LC_ALL=C.UTF-8 PS1='\$ ' sh -c '$1'"
    tm kill-session -t sdd 2>/dev/null || true
    tm -f "$scratch/tmux.conf" new-session -d -s sdd -x 80 -y 25 -c "$scratch" "$command"
    [ "$(tm display-message -p -t sdd '#{pane_width}x#{pane_height}')" = 80x25 ] ||
        fail "the pane is not 80 x 25"
}

# The process id of the program running in the pane (the pane is a session
# of its own; other tests may run the same program at the same time).
program_pid() {
    pgrep -n -s "$(flag pane_pid)" -f "^$program" || fail "the program is not running"
}

# The status row of the first page.
status_row=" ESC:Exit   F1:Help   F/R:Find/Repeat   #:Page   Home   End   PgUp  ↑↓  PgDn"
