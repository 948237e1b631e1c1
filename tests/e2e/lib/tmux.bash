# Sourced by the tmux end-to-end scripts with the build folder as its
# argument: sets program (day17), scratch and terminal, starts nothing yet,
# and defines tm (tmux on a server of the script's own, removed at exit with
# the scratch folder) and the helpers that start one pane, sdd, drive it and
# read it back. A missing tmux is a skip (exit 77).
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
socket="sdd-$(basename "$0" .sh)-$$-$RANDOM"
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

terminal=tmux-256color
infocmp "$terminal" >/dev/null 2>&1 || terminal=screen-256color
# A pane whose command has ended stays to be read, and the server stays
# while one pane replaces another.
cat >"$scratch/tmux.conf" <<CONF
set -g default-terminal $terminal
set -g status off
set -g escape-time 0
set -g remain-on-exit on
set -g exit-empty off
CONF

# The pane's text as tmux keeps it: the cells drawn from the line-drawing set
# read as the letters that select them.
pane() { tm capture-pane -p -t sdd; }
# The pane as a user sees it, each row without its trailing blanks: tmux
# marks the cells drawn from the line-drawing set by SO and SI, and these
# become the glyphs they draw. A row that ends in such a cell has no SI: the
# set goes on at the next row until an SI.
seen() {
    tm capture-pane -p -e -t sdd | perl -CS -0777 -pe '
        s/\e\[[0-9;:]*m//g;
        s{\x0e([^\x0f]*)\x0f?}{
            $1 =~ tr/lqkxtumj\-./\x{250C}\x{2500}\x{2510}\x{2502}\x{251C}\x{2524}\x{2514}\x{2518}\x{2191}\x{2193}/r
        }ge;
        s/ +$//mg'
}
# Whether one view of the pane (pane, seen, or a script's own) holds a text.
has() { "$1" | grep -qF -- "$2"; }
lacks() { ! has "$@"; }
# Row $2 of a view, counted from 0.
row() { "$1" | sed -n "$(($2 + 1))p"; }
flag() { tm display-message -p -t sdd "#{$1}"; }
flag_is() { [ "$(flag "$1")" = "$2" ]; }

fail() {
    echo "FAIL: $*"
    echo "--- the pane:"
    pane 2>/dev/null || true
    exit 1
}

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

# Starts the pane, $1 columns by $2 rows, running the shell command line $3
# (no single quotes in it) in a clean environment: TERM, PATH, HOME and
# LC_ALL=C.UTF-8, which the command may change. A second start replaces the
# pane with a new one.
start_pane() {
    local columns=$1 rows=$2
    local command="env -i TERM=$terminal PATH=/usr/bin:/bin HOME=$scratch LC_ALL=C.UTF-8 PS1='\$ ' sh -c '$3'"
    tm kill-session -t sdd 2>/dev/null || true
    tm -f "$scratch/tmux.conf" new-session -d -s sdd -x "$columns" -y "$rows" -c "$scratch" "$command"
    [ "$(tm display-message -p -t sdd '#{pane_width}x#{pane_height}')" = "${columns}x${rows}" ] ||
        fail "the pane is not $columns x $rows"
}

# Starts the pane ($1 columns by $2 rows) with an interactive shell, sh or
# the one that the command line $3 ends in, and waits for its prompt.
start_shell() {
    start_pane "$1" "$2" "${3:-exec sh}"
    wait_for "the shell's prompt" has pane '$'
}

# Runs day17 at the shell's prompt; the shell then prints its exit status.
start_program() { tm send-keys -t sdd "$program; echo \"exit=\$?\"" Enter; }

# The process id of the program running in the pane (the pane is a session
# of its own; other tests may run the same program at the same time).
program_pid() {
    pgrep -n -s "$(flag pane_pid)" -f "^$program" || fail "the program is not running"
}

# The status row of the first page.
status_row=" ESC:Exit   F1:Help   F/R:Find/Repeat   #:Page   Home   End   PgUp  ↑↓  PgDn"
