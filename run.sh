#!/usr/bin/env bash
# Builds the program (optimised) in build/run and starts it, optionally opening a document.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_SANITIZE=OFF -DKORVANE_TESTS=OFF
exec build/run/src/app/korvane "$@"
