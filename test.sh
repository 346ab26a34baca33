#!/usr/bin/env bash
# Builds the test configuration (AddressSanitizer + UBSan) in build/test and runs every suite headless.
set -euo pipefail
cd "$(dirname "$0")"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
tools/setup.sh build/test -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_TESTS=ON -DKORVANE_BENCH=ON
(cd build/test && ctest --output-on-failure --parallel "$(nproc)" "$@")

# The readers under libFuzzer: a clang build of its own (build/fuzz) runs each
# fuzz target for a short time. Skipped when ctest arguments pick some tests,
# when clang is missing, or with KORVANE_NO_FUZZ=1.
if [ "$#" -eq 0 ] && [ -z "${KORVANE_NO_FUZZ:-}" ] && command -v clang++ >/dev/null 2>&1; then
    tools/setup.sh build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKORVANE_FUZZ=ON -DKORVANE_TESTS=OFF -DKORVANE_BENCH=OFF
    (cd build/fuzz && ctest -L fuzz --output-on-failure --parallel "$(nproc)")
fi
