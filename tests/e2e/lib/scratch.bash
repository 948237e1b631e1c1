# Sourced by the headless end-to-end scripts with the build folder as its
# argument: sets program (day17), defines fail, and moves into a scratch
# directory that is removed at exit.
build=$(cd "$1" && pwd) || exit 1
program=$build/bin/day17
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$program" ] || fail "no program at $program"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
