#!/usr/bin/env bash
# Prints the same lists with two builds of assegni and compares the pages word by word with
# their places (pdftotext -bbox): a change meant to make printing faster must print the very
# same pages. Lists: the demo list in both languages, with and without the date, and, when a
# bench_stampa is given, its 10,000-cheque bench list.
# Usage: confronta-pagine.sh ASSEGNI_BEFORE ASSEGNI_AFTER [BENCH_STAMPA]
set -euo pipefail
prima=$(realpath "$1")
dopo=$(realpath "$2")
bench=${3:+$(realpath "$3")}
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT

# The words with their boxes; the header names the producer and the date, which differ.
parole() { pdftotext -bbox "$1" - | grep -E '<(page|word)'; }

diversi=0
confronta() { # NAME ARCHIVE LIST MODEL [OPTIONS...]
  local nome=$1 archivio=$2 elenco=$3 modello=$4
  shift 4
  for programma in prima dopo; do
    # The second program prints the list again: a reprint in the register the first one left.
    local ristampa=()
    [ "$programma" = dopo ] && ristampa=(--reprint)
    "${!programma}" print-cheques --database "$archivio" --list "$elenco" --model "$modello" \
      --pdf "$lavoro/$nome-$programma.pdf" "${ristampa[@]}" "$@"
    parole "$lavoro/$nome-$programma.pdf" >"$lavoro/$nome-$programma.txt"
  done
  local n
  n=$(grep -c '<word' "$lavoro/$nome-dopo.txt" || true)
  if cmp -s "$lavoro/$nome-prima.txt" "$lavoro/$nome-dopo.txt"; then
    echo "same pages: $nome ($n words)"
  else
    echo "DIFFERENT pages: $nome"
    diff "$lavoro/$nome-prima.txt" "$lavoro/$nome-dopo.txt" | head -20
    diversi=1
  fi
}

demo=$("$dopo" --demo "$lavoro/demo")
for lingua in it en; do
  confronta "demo-$lingua" "$demo" 1 "Banca Popolare A4" --language "$lingua"
  confronta "demo-$lingua-date" "$demo" 1 "Banca Popolare A4" --language "$lingua" --print-date
done
if [ -n "$bench" ]; then
  "$bench" --write-archive="$lavoro/bench.mdb"
  for lingua in it en; do
    confronta "bench-$lingua" "$lavoro/bench.mdb" 1 Banca --language "$lingua" --print-date
  done
fi
exit $diversi
