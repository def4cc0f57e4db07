#!/usr/bin/env bash
# Installs what is missing, builds, and starts Assegni on a ready demo archive. Without a
# display it prints the demo list to a PDF file instead and says where.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -DBUILD_TESTING=OFF -DASSEGNI_BENCH=OFF
demo="${ASSEGNI_DEMO_DIR:-$PWD/build/demo}"
archive=$(./build/cheques/shell/assegni --demo "$demo")
echo "Demo archive: $archive"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cd "$demo"
  exec "$OLDPWD/build/cheques/shell/assegni"
fi
pdf="$demo/elenco-dimostrazione.pdf"
./build/cheques/shell/assegni print-cheques --database "$archive" --list 1 \
  --model "Banca Popolare A4" --print-date --language it --pdf "$pdf"
echo "No display found: the cheques of the demo list were printed to $pdf"
