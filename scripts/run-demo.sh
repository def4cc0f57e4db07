#!/usr/bin/env bash
# Installs what is missing, builds, and starts Assegni on a ready demo archive (scripts/demo.sh):
# the first run makes it, every later one opens it again. Without a display it prints the demo
# list to a PDF file instead and says where.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -DBUILD_TESTING=OFF -DASSEGNI_BENCH=OFF
exec bash scripts/demo.sh ./build/cheques/shell/assegni
