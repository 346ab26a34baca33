#!/usr/bin/env bash
# Builds the test configuration (AddressSanitizer + UBSan) in build/test and runs every suite headless.
# At the end it prints how long each phase took and on how many cores.
set -euo pipefail
cd "$(dirname "$0")"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
cores=$(nproc)

KORVANE_PHASE_LOG=$(mktemp)
export KORVANE_PHASE_LOG
print_phases() {
    local status=$?
    echo
    echo "Phase times on $cores cores:"
    awk '{ name = $1; for (i = 2; i < NF; i++) name = name " " $i;
           sub(/ build\/test$/, " (tests)", name); sub(/ build\/fuzz$/, " (fuzz)", name);
           if (!(name in t)) order[n++] = name; t[name] += $NF; total += $NF }
         END { for (i = 0; i < n; i++) printf "  %-22s %8.1f s\n", order[i], t[order[i]];
               printf "  %-22s %8.1f s\n", "total", total }' "$KORVANE_PHASE_LOG"
    rm -f "$KORVANE_PHASE_LOG"
    exit "$status"
}
trap print_phases EXIT
phase() { # <name> <command...>: runs the command and logs its wall time
    local name=$1 start end
    shift
    start=$(date +%s.%N)
    local rc=0
    "$@" || rc=$?
    end=$(date +%s.%N)
    awk -v n="$name" -v a="$start" -v b="$end" 'BEGIN { printf "%s %.1f\n", n, b - a }' >>"$KORVANE_PHASE_LOG"
    return "$rc"
}

# The benchmarks are built here too, though no test runs them: ./run.sh builds them,
# and a benchmark that no longer compiles would stop it.
# The libraries are compiled at -O1 (the sanitizers' own advice): the suites spend most
# of their time in library code, which runs about twice as fast, for a few percent more
# compile time; the test sources stay at -O0.
tools/setup.sh build/test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DKORVANE_SANITIZE=ON -DKORVANE_TESTS=ON -DKORVANE_BENCH=ON \
    -DKORVANE_LIBRARY_OPTIMISE=-O1
phase "run (tests)" bash -c 'cd build/test && ctest --output-on-failure --parallel "$0" "${@}"' "$cores" "$@"

# The readers under libFuzzer: a clang build of its own (build/fuzz) runs each
# fuzz target for a short time, the whole pass within a budget whatever the number
# of targets. Skipped when ctest arguments pick some tests, when clang is missing,
# or with KORVANE_NO_FUZZ=1.
if [ "$#" -eq 0 ] && [ -z "${KORVANE_NO_FUZZ:-}" ] && command -v clang++ >/dev/null 2>&1; then
    KORVANE_BUILD_TARGETS=fuzz_targets tools/setup.sh build/fuzz -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DKORVANE_FUZZ=ON -DKORVANE_TESTS=OFF -DKORVANE_BENCH=OFF \
        -DKORVANE_FUZZ_CORES="$cores"
    phase "run (fuzz)" bash -c 'cd build/fuzz && ctest -L fuzz --output-on-failure --parallel "$0"' "$cores"
fi
