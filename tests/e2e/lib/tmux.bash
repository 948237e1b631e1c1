# Sourced by the tmux end-to-end scripts with the build folder as its
# argument: sets program (day17) and terminal, starts nothing yet, and
# defines tm (tmux on a server of the script's own, removed at exit with its
# scratch folder), start_pane, start_program, seen, pane, row, flag, fail and
# wait_for. A missing tmux is a skip (exit 77).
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
    rm -rf "$scratch"
}
trap cleanup EXIT

terminal=tmux-256color
infocmp "$terminal" >/dev/null 2>&1 || terminal=screen-256color
cat >"$scratch/tmux.conf" <<EOF
set -g default-terminal $terminal
set -g status off
set -g escape-time 0
EOF

session=""

# The pane as a user sees it, each row without its trailing blanks: tmux
# marks the cells drawn from the line-drawing set by SO and SI, and these
# become the glyphs they draw.
seen() {
    tm capture-pane -p -e -t "$session" | perl -CS -pe '
        s/\e\[[0-9;:]*m//g;
        s/ +$//;
        s{\x0e([^\x0f\n]*)\x0f?}{
            $1 =~ tr/lqkxtumj\-./\x{250C}\x{2500}\x{2510}\x{2502}\x{251C}\x{2524}\x{2514}\x{2518}\x{2191}\x{2193}/r
        }ge'
}
# The pane's text as tmux keeps it.
pane() { tm capture-pane -p -t "$session"; }
row() { seen | sed -n "$(($1 + 1))p"; }

fail() {
    echo "FAIL ($session): $*"
    echo "--- the pane:"
    seen 2>/dev/null || true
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
seen_has() { seen | grep -qF -- "$1"; }
seen_lacks() { ! seen | grep -qF -- "$1"; }
# A format variable of the pane (cursor_flag, alternate_on, ...).
flag() { tm display-message -p -t "$session" "#{$1}"; }
flag_is() { [ "$(flag "$1")" = "$2" ]; }

# Starts session $1, a pane of $2 columns and $3 rows running a shell with
# exactly the environment in the remaining arguments, and waits for its
# prompt.
start_pane() {
    session=$1
    local columns=$2 rows=$3
    shift 3
    tm -f "$scratch/tmux.conf" new-session -d -s "$session" -x "$columns" -y "$rows" \
        -c "$scratch" "env -i $* PS1='$ ' sh"
    wait_for "the shell's prompt" seen_has '$'
    [ "$(tm display-message -p -t "$session" '#{pane_width}x#{pane_height}')" = \
        "${columns}x${rows}" ] || fail "the pane is not $columns x $rows"
}

# Runs day17 in the pane; the shell then prints its exit status.
start_program() {
    tm send-keys -t "$session" "$program $*; echo \"exit=\$?\"" Enter
}
