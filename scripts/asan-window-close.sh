#!/usr/bin/env bash
# Runs the tests of windows freed on close under AddressSanitizer, in a build of their own (build-asan/) that
# compiles only the test programs it runs: the forms' own tests (test_platform_ui), and with --previews also the
# previews closed during and after a text search (test_reportengine_viewer, a larger build). Not part of
# scripts/test.sh, whose time a sanitized build of the whole tree would double.
# Usage: scripts/asan-window-close.sh [--previews]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=("test_platform_ui platform/ui FormFree.*:Form.*:ModalRunner.*")
if [[ "${1:-}" == "--previews" ]]; then
  runs+=("test_reportengine_viewer reportengine/viewer TextSearchToolbarTest.*:PreviewTest.*")
fi
cmake -S . -B build-asan -G Ninja -DTAVORIN_BUILD_TESTS=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=address -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" >/dev/null
targets=()
for run in "${runs[@]}"; do targets+=("${run%% *}"); done
cmake --build build-asan --parallel "$(nproc)" --target "${targets[@]}"
# Qt keeps caches until the process ends: only wrong accesses count, not memory left at exit.
export FONTCONFIG_FILE="$PWD/build-asan/fonts/tests.conf" QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
for run in "${runs[@]}"; do
  read -r program folder filter <<<"$run"
  "build-asan/tests/$folder/$program" --gtest_brief=1 "--gtest_filter=$filter"
done
