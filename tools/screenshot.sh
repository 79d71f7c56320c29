#!/bin/sh
# Screenshots of the window after a run of each example, then of the inspector and of a zoom, under
# a virtual X server. The pictures go to <build>/screenshots/, and three of them to docs/ for the
# README.
# The build folder is ./build unless BUILD_DIR names another.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(realpath -m "${BUILD_DIR:-build}")
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target vantrelo_screenshot
out="$build/screenshots"
mkdir -p "$out"
# Each run writes its six LaTeX files into the working folder: keep them out of the tree.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && xvfb-run -a -s "-screen 0 1280x1024x24" "$build/app/vantrelo_screenshot" "$out")
for shot in m-function ribbon-inspector start-up-zoom; do
    cp "$out/$shot.png" "$root/docs/$shot.png"
done
echo "Screenshots in $out; docs/m-function.png, docs/ribbon-inspector.png and docs/start-up-zoom.png updated."
