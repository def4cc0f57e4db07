#!/usr/bin/env bash
# Starts ASSEGNI (the program, by its path) on the demo archive in ASSEGNI_DEMO_DIR (default
# build/demo): the first run makes it, every later run takes it as it is, with what was done
# in it since. Without a display it prints the demo list to a PDF file instead and says where.
set -euo pipefail
assegni=$(realpath "$1")
cd "$(dirname "$0")/.."
demo=$(realpath -m "${ASSEGNI_DEMO_DIR:-$PWD/build/demo}")
archive="$demo/Dimostrazione.mdb"
if [ -f "$archive" ] && [ -f "$demo/Assegni.ini" ]; then
  echo "Demo archive (made by an earlier run): $archive"
else
  archive=$("$assegni" --demo "$demo")
  echo "Demo archive: $archive"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "In the main window choose the model \"Banca Popolare A4\", type 1 as the list, then"
  echo "Print > Checks preview (Stampa > Anteprima assegni)."
  cd "$demo"
  exec "$assegni"
fi
pdf="$demo/elenco-dimostrazione.pdf"
# The demo may run any number of times: its list is printed again each time, as reprints.
"$assegni" print-cheques --database "$archive" --list 1 --model "Banca Popolare A4" \
  --print-date --reprint --pdf "$pdf"
echo "No display found: the cheques of the demo list were printed to $pdf"
