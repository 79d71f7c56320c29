#!/bin/sh
# Builds the Debian package: a Release build in build-deb/ without the tests and the benchmarks,
# packed by cpack. Checks what the package holds and prints its path. With --install (as root),
# then installs it with apt-get and runs both programs from their installed place.
# Usage: scripts/build-deb.sh [--install]
set -eu
cd "$(dirname "$0")/.."

fail() {
    echo "build-deb.sh: $*" >&2
    exit 1
}

install=no
case "${1-}" in
"") ;;
--install) install=yes ;;
*)
    echo "usage: $0 [--install]" >&2
    exit 2
    ;;
esac
if [ "$install" = yes ] && [ "$(id -u)" -ne 0 ]; then
    fail "--install needs root"
fi

./scripts/install-deps.sh
build="build-deb"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTRELO_BUILD_TESTS=OFF \
    -DVANTRELO_BUILD_BENCH=OFF
cmake --build "$build"
# A package of an earlier version left there would be taken for this one.
rm -f "$build"/vantrelo_*.deb
(cd "$build" && cpack -G DEB)
set -- "$build"/vantrelo_*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    fail "cpack made no single vantrelo_*.deb in $build"
fi
deb=$(pwd)/$1

# The package holds the programs, the command line's Qt module (under lib/, as this build's prefix
# is not /usr), their data and the Python module, and nothing else: no test, benchmark or tool.
# The Python module's file name holds the ABI of the python3 it was built for.
module=./usr/lib/python3/dist-packages/vantrelo
suffix=$(/usr/bin/python3 -c "import sysconfig; print(sysconfig.get_config_var('EXT_SUFFIX'))")
expected=$(printf '%s\n' ./usr/bin/vantrelo ./usr/bin/vantrelo-cli \
    ./usr/lib/vantrelo/vantrelo-cli-qt.so ./usr/share/applications/vantrelo.desktop \
    ./usr/share/icons/hicolor/scalable/apps/vantrelo.svg \
    ./usr/share/man/man1/vantrelo-cli.1.gz "$module/_vantrelo$suffix" "$module/__init__.py" \
    "$module/__init__.pyi" "$module/plot.py" "$module/py.typed" "$module/study.py" | sort)
files=$(dpkg-deb -c "$deb" | grep -v '^d' | awk '{ print $6 }' | sort)
if [ "$files" != "$expected" ]; then
    printf 'expected:\n%s\nfound:\n%s\n' "$expected" "$files" >&2
    fail "$deb does not hold the expected files"
fi
dpkg-deb -I "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6; do
    case "$depends" in
    *"$library"*) ;;
    *) fail "Depends does not name $library: $depends" ;;
    esac
done
echo "$deb"

if [ "$install" = no ]; then
    exit 0
fi
apt-get install -y "$deb"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
help=$(vantrelo-cli --help)
echo "$help" | head -n 1
# --version is newer than --help: asked only where the help lists it.
case "$help" in
*--version*) vantrelo-cli --version ;;
esac
vantrelo-cli --example m --boxes m.csv --png m.png
if [ ! -s m.csv ] || [ ! -s m.png ]; then
    fail "the installed vantrelo-cli wrote no boxes or picture"
fi
# The window has no --help: it must start and still be running 3 s later.
status=0
QT_QPA_PLATFORM=offscreen timeout 3 vantrelo || status=$?
if [ "$status" -ne 124 ]; then
    fail "the installed vantrelo ended with status $status within 3 s"
fi
echo "installed: vantrelo-cli paved the M function; vantrelo started"
