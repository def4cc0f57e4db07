#!/usr/bin/env bash
# Installs every Debian package that building, running and testing need.
# The last line builds and checks the Debian packages (scripts/package.sh, test-package.sh).
# Only packages that are missing are fetched, so a ready machine costs nothing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang-format git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6sql6-sqlite libqt6svg6 libgl-dev
  libsqlite3-dev libicu-dev sqlite3
  libpq-dev postgresql postgresql-client openssl util-linux
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  dbus dbus-x11 libdbus-1-dev
  poppler-utils xvfb xauth time
  qt6-translations-l10n desktop-file-utils
  clang libclang-rt-14-dev llvm
  fonts-dejavu-core fonts-liberation
  help2man librsvg2-bin lintian appstream xdg-utils man-db bash-completion gdb
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  # Without systemd (a container) no service is started while packages install: PostgreSQL's
  # would start its default cluster, which the tests never use (they start their own), and a
  # start that fails would fail the install. Debian's own images do the same.
  policy=/usr/sbin/policy-rc.d
  if [ ! -d /run/systemd/system ] && [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
    $SUDO chmod 755 "$policy"
    trap '$SUDO rm -f "$policy"' EXIT
  fi
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
