#!/usr/bin/env bash
# Runs the window text and window-fit tests by hand with this machine's own fonts at scale 1 and 2.
# They are the tests the suite runs on its X server (named *AtEachFont*) and WindowFit, here with the machine's
# fonts and font settings instead of the tests' pinned ones, on a private X server: a window whose texts are cut
# off or whose controls overlap at a desktop's default font shows here. By hand only: its results depend on the fonts the machine has, so it is no ctest entry.
# Usage: scripts/desktop-fonts-check.sh [build folder]   (the tests built there; default: build)
set -uo pipefail

build=$(cd "${1:-build}" && pwd)
xvfb="$(cd "$(dirname "$0")/.." && pwd)/tests/support/xvfb.sh"
folder="$build/xvfb-desktop-fonts"
echo "The desktop's default sans font here: $(fc-match sans-serif)"

# The programs of the suite's runs on its X server, as ctest lists them.
mapfile -t programs < <(cd "$build" && ctest --show-only=json-v1 | python3 -c '
import json, sys
for test in json.load(sys.stdin)["tests"]:
    if test["name"].endswith("/x1"):
        print(next(part for part in test["command"] if "/test_" in part))')

bash "$xvfb" start "$folder" >/dev/null || exit 1
trap 'bash "$xvfb" stop "$folder"' EXIT
failed=0
for scale in 1 2; do
  for program in "${programs[@]}"; do
    [[ -x "$program" ]] || { echo "not built: $(basename "$program")"; continue; }
    filter='*AtEachFont*'
    [[ $(basename "$program") == test_app_main ]] && filter='*AtEachFont*:WindowFit.*'
    if ! env -u FONTCONFIG_FILE -u FONTCONFIG_PATH QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale \
        bash "$xvfb" run "$folder" "$program" --gtest_brief=1 --gtest_filter="$filter" \
        >"$folder.$(basename "$program").x$scale.log" 2>&1; then
      echo "FAILED at scale $scale: $(basename "$program") (see $folder.$(basename "$program").x$scale.log)"
      failed=1
    else
      echo "passed at scale $scale: $(basename "$program")"
    fi
  done
done
exit $failed
