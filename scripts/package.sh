#!/usr/bin/env bash
# Builds a Release in build-package/ and writes the two Debian packages to dist/:
# assegni_VERSION_amd64.deb and velquor_VERSION_amd64.deb, each checked by lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Debian's hardening: fortified calls, read-only relocations, symbols bound at start.
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_TESTING=OFF -DASSEGNI_BENCH=OFF -DASSEGNI_PACCHETTO=ON \
  -DCMAKE_CXX_FLAGS="-D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
  -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro,-z,now" -DCMAKE_MODULE_LINKER_FLAGS="-Wl,-z,relro,-z,now"
cmake --build build-package --parallel "${ASSEGNI_JOBS:-$(nproc)}"
rm -f dist/assegni_*.deb dist/velquor_*.deb
(cd build-package && cpack -G DEB)
appstreamcli validate --no-net build-package/packaging/*.metainfo.xml
for deb in dist/assegni_*_amd64.deb dist/velquor_*_amd64.deb; do
  lintian --fail-on error "$deb"
done
ls -l dist/*.deb
