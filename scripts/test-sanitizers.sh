#!/usr/bin/env bash
# Builds the programs and the test suite with the address and undefined behaviour sanitizers in
# build-asan/ and runs every test there: the programs the tests start are the sanitized ones
# too. Any finding stops the program that made it, so its test fails and the run with it.
# Installs what is missing (scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
radice="$PWD"

bash scripts/install-deps.sh

# Warnings are the main build's check: with the sanitizers' checks inlined, gcc's flow analysis
# reports sizes on paths no run takes.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DASSEGNI_SANITIZERS=ON \
  -DASSEGNI_WERROR=OFF -DBUILD_TESTING=ON -DASSEGNI_BENCH=OFF >/dev/null
cmake --build build-asan --parallel

# Every report goes to a file of its own, so that one from a program whose output a test keeps
# to itself (a task it expects to fail, a helper it stops) fails the run all the same. Tests run
# some programs as "nobody": the folder takes anyone's files, and only its owner removes them.
rapporti="$(mktemp -d "${TMPDIR:-/tmp}/assegni-sanitizers.XXXXXX")"
trap 'rm -rf "$rapporti"' EXIT
chmod 1777 "$rapporti"
comuni="abort_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="$comuni:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$rapporti/asan"
export UBSAN_OPTIONS="$comuni:halt_on_error=1:log_path=$rapporti/ubsan"
export LSAN_OPTIONS="suppressions=$radice/tests/fuzz/lsan.supp"

esito=0
ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" || esito=$?
trovati=("$rapporti"/*)
if [ -e "${trovati[0]}" ]; then
  for rapporto in "${trovati[@]}"; do
    echo "--- $(basename "$rapporto")" >&2
    cat "$rapporto" >&2
  done
  echo "sanitizers: ${#trovati[@]} report(s), above" >&2
  exit 1
fi
exit "$esito"
