#!/usr/bin/env bash
# Runs test programs one after another, each with its GoogleTest filter, as one ctest entry; fails if any fails.
# Usage: run-each.sh <program> <filter> [<program> <filter>...]
set -uo pipefail
failed=0
while (($# >= 2)); do
  "$1" --gtest_brief=1 "--gtest_filter=$2" || failed=1
  shift 2
done
exit "$failed"
