#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, the benchmarks too so that they
# keep compiling, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -DASSEGNI_WERROR=ON -DBUILD_TESTING=ON -DASSEGNI_BENCH=ON
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
