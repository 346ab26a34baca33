#!/usr/bin/env bash
# Builds the test configuration (AddressSanitizer + UBSan) in build/test and runs every suite headless.
set -euo pipefail
cd "$(dirname "$0")"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
tools/setup.sh build/test -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_TESTS=ON -DKORVANE_BENCH=ON
cd build/test
ctest --output-on-failure --parallel "$(nproc)" "$@"
