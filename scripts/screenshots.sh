#!/usr/bin/env bash
# Takes the software-centre screenshots in packaging/schermate/ again from the window tests of
# the build in build/ (bash scripts/build.sh -DBUILD_TESTING=ON first): the tests save what they
# show when ASSEGNI_SHOTS or VELQUOR_SHOTS names a folder.
set -euo pipefail
cd "$(dirname "$0")/.."
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
ASSEGNI_SHOTS="$shots" build/tests/shell/test_finestre --gtest_filter='Aspetto.*' >/dev/null 2>&1
ASSEGNI_SHOTS="$shots" build/tests/lists/test_finestre_elenchi >/dev/null 2>&1
VELQUOR_SHOTS="$shots" dbus-run-session -- build/tests/chatlaunch/velquor_window_tests >/dev/null 2>&1
cp "$shots/frmAssegni-en.png" packaging/schermate/assegni-principale.png
cp "$shots/frmCompilaElenco-en.png" packaging/schermate/assegni-elenco.png
cp "$shots/INSTALL_DLG.png" packaging/schermate/velquor-impostazioni.png
cp "$shots/LINK_DLG.png" packaging/schermate/velquor-collegamento.png
