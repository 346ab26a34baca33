#!/usr/bin/env bash
# Builds the test configuration (AddressSanitizer + UBSan) in build/test and runs every suite headless.
# With clang installed, that build is clang's and holds the fuzz targets as well, and the
# program itself is compiled once more with g++, its own compiler, in build/gcc.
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
    echo "Phase times on $cores cores (wall, and processor time: user + system):"
    awk '{ name = $1; for (i = 2; i < NF - 1; i++) name = name " " $i;
           sub(/ build\/test$/, " (tests)", name); sub(/ build\/gcc$/, " (g++)", name);
           if (!(name in t)) order[n++] = name; t[name] += $(NF - 1); c[name] += $NF;
           total += $(NF - 1); ctotal += $NF }
         END { for (i = 0; i < n; i++) printf "  %-22s %8.1f s %8.1f s\n", order[i], t[order[i]], c[order[i]];
               printf "  %-22s %8.1f s %8.1f s\n", "total", total, ctotal }' "$KORVANE_PHASE_LOG"
    rm -f "$KORVANE_PHASE_LOG"
    exit "$status"
}
trap print_phases EXIT
children_cpu() { # the user and system time of this shell's children waited for so far, in seconds
    awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%.1f", ($14 + $15) / hz }' "/proc/$$/stat"
}
phase() { # <name> <command...>: runs the command and logs its wall and processor time
    local name=$1 start end cpu0 cpu1
    shift
    start=$(date +%s.%N)
    cpu0=$(children_cpu)
    local rc=0
    "$@" || rc=$?
    end=$(date +%s.%N)
    cpu1=$(children_cpu)
    awk -v n="$name" -v a="$start" -v b="$end" -v c="$cpu0" -v d="$cpu1" \
        'BEGIN { printf "%s %.1f %.1f\n", n, b - a, d - c }' >>"$KORVANE_PHASE_LOG"
    return "$rc"
}

# The packages first (tools/setup.sh installs clang among them), then the choice of compiler
# (KORVANE_TEST_CXX=g++ builds the tests with g++ even where clang is installed).
tools/setup.sh --packages-only
clang=
command -v clang++ >/dev/null 2>&1 && [ "${KORVANE_TEST_CXX:-clang++}" = clang++ ] && clang=1

# The test build. The libraries are compiled at -O1 (the sanitizers' own advice): the
# suites spend most of their time in library code, which runs about twice as fast, for a
# few percent more compile time; the test sources stay at -O0.
# The benchmarks are built here too, though no test runs them: ./run.sh builds them,
# and a benchmark that no longer compiles would stop it.
# With clang, the same build holds the fuzz targets (libFuzzer, the libraries
# instrumented for coverage): one sanitizer build serves the suites and the fuzz pass.
test_args=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DKORVANE_SANITIZE=ON -DKORVANE_TESTS=ON
    -DKORVANE_BENCH=ON -DKORVANE_LIBRARY_OPTIMISE=-O1)
if [ -n "$clang" ]; then
    test_args+=(-DCMAKE_CXX_COMPILER=clang++ -DKORVANE_FUZZ=ON -DKORVANE_FUZZ_CORES="$cores")
else
    test_args+=(-DCMAKE_CXX_COMPILER=g++ -DKORVANE_FUZZ=OFF)
fi

tools/setup.sh build/test "${test_args[@]}"
# A failing test does not stop the fuzz pass and the g++ build: the run ends failed after them.
failed=0
phase "run (tests)" bash -c 'cd build/test && ctest --output-on-failure --parallel "$0" -LE "^fuzz$" "${@}"' "$cores" "$@" ||
    failed=1

# The readers under libFuzzer: each fuzz target runs for a short time, the whole pass
# within a budget whatever the number of targets. Skipped when ctest arguments pick
# some tests, when clang is missing, or with KORVANE_NO_FUZZ=1.
if [ "$#" -eq 0 ] && [ -z "${KORVANE_NO_FUZZ:-}" ] && [ -n "$clang" ]; then
    phase "run (fuzz)" bash -c 'cd build/test && ctest -L "^fuzz$" --output-on-failure --parallel "$0"' "$cores" ||
        failed=1
fi

# The program is built with g++ (./run.sh): when the tests are clang's, CI compiles every
# source of the program with g++ as well, at the run build's optimisation, so that its
# warnings (several need the optimiser's view, such as -Wmaybe-uninitialized) show.
# No debug information there: it changes no warning. Skipped when ctest arguments pick
# some tests. Last, so that a failing test shows first.
if [ -n "$clang" ] && [ "$#" -eq 0 ]; then
    tools/setup.sh build/gcc -DCMAKE_CXX_COMPILER=g++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" \
        -DKORVANE_SANITIZE=OFF -DKORVANE_TESTS=OFF -DKORVANE_BENCH=OFF
fi
exit "$failed"
