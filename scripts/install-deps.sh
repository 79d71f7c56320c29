#!/bin/sh
# Installs the Debian packages that building, running, testing, packaging and typesetting the
# LaTeX files need; only what is missing, so a second run costs a dpkg query and nothing else.
set -eu

packages="build-essential cmake ninja-build g++ bison flex
qt6-base-dev libqt6gui6 libgl-dev qt6-svg-dev poppler-utils
libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev
fonts-liberation2 xvfb xauth time
clang-14 libclang-rt-14-dev
texlive-latex-base texlive-lang-french texlive-pstricks texlive-latex-recommended
texlive-science texlive-latex-extra ghostscript
dpkg-dev desktop-file-utils groff-base libxml2-utils jq
pybind11-dev python3-dev python3-numpy python3-matplotlib python3-distributed python3-pytest"

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages:$missing (run as root to install them)" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -q
# shellcheck disable=SC2086
apt-get install -y -q --no-install-recommends $missing
