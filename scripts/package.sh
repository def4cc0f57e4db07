#!/usr/bin/env bash
# Builds a Release in build-package/ and writes the Debian packages to dist/:
# assegni_VERSION_amd64.deb and velquor_VERSION_amd64.deb, each checked by lintian, and the
# debug information of each binary beside them (assegni-dbgsym_VERSION_amd64.ddeb, ...).
# Two builds of one commit, in any folder and at any time, give the same files byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Every time the packages hold (file times, the manual pages' date) is the commit's.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if ! SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) || [ -z "$SOURCE_DATE_EPOCH" ]; then
    echo "package.sh: no commit to date the packages by: set SOURCE_DATE_EPOCH" >&2
    exit 1
  fi
fi
export SOURCE_DATE_EPOCH
# A build folder left by an earlier build holds objects built elsewhere or otherwise.
rm -rf build-package
# Debian's hardening: fortified calls, read-only relocations, symbols bound at start. The
# debug information goes to the -dbgsym packages; it names the sources from this folder.
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_TESTING=OFF -DASSEGNI_BENCH=OFF -DASSEGNI_PACCHETTO=ON \
  -DCMAKE_CXX_FLAGS="-g -D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
  -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro,-z,now" -DCMAKE_MODULE_LINKER_FLAGS="-Wl,-z,relro,-z,now"
cmake --build build-package --parallel "${ASSEGNI_JOBS:-$(nproc)}"
rm -f dist/assegni_*.deb dist/velquor_*.deb dist/assegni-dbgsym_*.ddeb dist/velquor-dbgsym_*.ddeb
(cd build-package && cpack -G DEB)
appstreamcli validate --no-net build-package/packaging/*.metainfo.xml
for deb in dist/assegni_*_amd64.deb dist/velquor_*_amd64.deb; do
  lintian --fail-on error "$deb"
done
ls -l dist/*.deb dist/*.ddeb
