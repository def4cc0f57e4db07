#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz) with clang, libFuzzer and the address and undefined
# behaviour sanitizers in build-fuzz/, then runs each for SECONDS (default 60) on a scratch copy
# of its corpus, so that the tree is never written. Any finding fails the run and names the
# input it kept. Installs clang and its runtime (scripts/install-deps.sh) when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
secondi="${1:-60}"
radice="$PWD"

# clang and its sanitizer runtime are among the packages the build needs.
bash scripts/install-deps.sh

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DASSEGNI_FUZZ=ON -DBUILD_TESTING=OFF -DASSEGNI_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz --parallel

scratch="$(mktemp -d "${TMPDIR:-/tmp}/assegni-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$radice/tests/fuzz/lsan.supp"

falliti=()
for cartella in tests/fuzz/corpus/*/; do
  target="$(basename "$cartella")"
  lavoro="$scratch/$target"
  mkdir -p "$lavoro/corpus" "$lavoro/trovati" "$lavoro/tmp"
  cp "$cartella"* "$lavoro/corpus/"
  opzioni=(-max_total_time="$secondi" -max_len=4096 -timeout=30 -rss_limit_mb=4096
           -print_final_stats=1 -artifact_prefix="$lavoro/trovati/")
  dizionario="$radice/tests/fuzz/dizionari/$target.dict"
  [ -f "$dizionario" ] && opzioni+=(-dict="$dizionario")
  # The corpus runs first, regression inputs included; then new inputs for the time given.
  if (cd "$lavoro/tmp" && TMPDIR="$lavoro/tmp" "$radice/build-fuzz/tests/fuzz/$target" \
        "${opzioni[@]}" "$lavoro/corpus") \
        >"$lavoro/log" 2>&1; then
    echo "$target: $(grep -E '^stat::number_of_executed_units' "$lavoro/log" | awk '{print $2}') runs, no finding"
  else
    echo "$target: FINDING" >&2
    grep -E "property broken|ERROR|SUMMARY" -A3 "$lavoro/log" | head -40 >&2 || tail -40 "$lavoro/log" >&2
    for trovato in "$lavoro/trovati"/*; do
      [ -e "$trovato" ] && echo "input (base64): $(base64 -w0 "$trovato")" >&2
    done
    falliti+=("$target")
  fi
done

totale="$(ls -d tests/fuzz/corpus/*/ | wc -l)"
echo "fuzz: $((totale - ${#falliti[@]})) passed, ${#falliti[@]} failed"
if [ ${#falliti[@]} -gt 0 ]; then
  echo "fuzz findings in: ${falliti[*]}" >&2
  exit 1
fi
