# Sourced by the end-to-end scripts whose cases are in a Python file here,
# with the build folder and that file's name: runs the cases on the build
# folder, their exit status the script's.
build=$(cd "$1" && pwd) || exit 1
if ! command -v python3 >/dev/null 2>&1; then
    echo "FAIL: python3 is not installed"
    exit 1
fi
exec python3 "$(dirname "${BASH_SOURCE[0]}")/$2" "$build"
