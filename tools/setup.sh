#!/usr/bin/env bash
# Shared by run.sh and test.sh: installs the Debian 12 packages the build and the
# tests need (when running as root and something is missing), then configures and
# builds one configuration. Usage: tools/setup.sh <build-dir> <cmake-args...>
# (tools/setup.sh --packages-only: the packages alone).
set -euo pipefail

# When KORVANE_PHASE_LOG names a file, each phase appends "<name> <wall seconds> <processor
# seconds>" to it (the processor time of every process the phase waited for, user and system).
children_cpu() { # the user and system time of this shell's children waited for so far, in seconds
    awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%.1f", ($14 + $15) / hz }' "/proc/$$/stat"
}
phase_start=$(date +%s.%N)
phase_cpu=$(children_cpu)
phase_done() {
    local now cpu
    now=$(date +%s.%N)
    cpu=$(children_cpu)
    if [ -n "${KORVANE_PHASE_LOG:-}" ]; then
        awk -v n="$1" -v a="$phase_start" -v b="$now" -v c="$phase_cpu" -v d="$cpu" \
            'BEGIN { printf "%s %.1f %.1f\n", n, b - a, d - c }' >>"$KORVANE_PHASE_LOG"
    fi
    phase_start=$now
    phase_cpu=$cpu
}

packages=(
    g++ cmake ninja-build pkg-config mold
    qt6-base-dev qt6-svg-dev libgl-dev libxcb1-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation2 fonts-urw-base35 fonts-dejavu-core
    libemf2svg-dev python3 python3-mpmath python3-sympy python3-numpy qhull-bin libqhull-dev poppler-utils
    clang libclang-rt-14-dev
    xvfb xauth locales qt6-translations-l10n
    desktop-file-utils libxml2-utils xdg-utils shared-mime-info libglib2.0-bin librsvg2-bin
    texlive-base texlive-pictures texlive-latex-base
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$p")
    fi
done
if ((${#missing[@]})); then
    if [ "$(id -u)" = 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -q
        apt-get install -y -q "${missing[@]}"
    else
        echo "Missing packages (run as root to install): ${missing[*]}" >&2
    fi
fi

# The utilities are also tested under a Brazilian locale, where numbers would be
# written with decimal commas if anything leaked the user's locale.
if [ "$(id -u)" = 0 ] && ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
    if [ -f /etc/locale.gen ]; then
        sed -i 's/^# *\(pt_BR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
        grep -q '^pt_BR.UTF-8 UTF-8' /etc/locale.gen || echo 'pt_BR.UTF-8 UTF-8' >>/etc/locale.gen
        locale-gen >/dev/null 2>&1 || true
    fi
fi

phase_done packages
[ "${1:-}" = --packages-only ] && exit 0

build_dir=$1
shift
# A folder configured for another compiler than the one asked for starts afresh
# (CMake keeps the compiler a folder was first configured with).
for arg in "$@"; do
    if [[ $arg == -DCMAKE_CXX_COMPILER=* ]] && [ -f "$build_dir/CMakeCache.txt" ]; then
        cached=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
        resolve() { readlink -f "$(command -v "$1" 2>/dev/null || echo "$1")"; }
        if [ "$(resolve "${arg#*=}")" != "$(resolve "$cached")" ]; then
            echo "$build_dir: configured for $cached, now ${arg#*=}: configuring afresh"
            rm -rf "$build_dir/CMakeCache.txt" "$build_dir/CMakeFiles"
        fi
    fi
done
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
# A developer's machine with ccache shares compiled objects between checkouts.
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S . -B "$build_dir" "${generator[@]}" "${launcher[@]}" "$@"
else
    cmake -S . -B "$build_dir" "$@" >/dev/null
fi
phase_done "configure $build_dir"
# KORVANE_BUILD_TARGETS (space-separated) builds only those targets.
targets=()
for t in ${KORVANE_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
phase_done "build $build_dir"
