#!/usr/bin/env bash
# Builds the Debian packages, installs both with apt-get, checks the programs from the
# installed files only, then removes them and checks that none of their files is left.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
bash scripts/package.sh
debs=("$PWD"/dist/assegni_*_amd64.deb "$PWD"/dist/velquor_*_amd64.deb)
scratch=$(mktemp -d)
cleanup() {
  $SUDO apt-get purge -y -q assegni velquor >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${debs[@]}"
dpkg-query -L assegni velquor | sort -u >"$scratch/files"

# From here on only what the packages installed, as a fresh user in a new folder.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config"
export XDG_DATA_HOME="$scratch/home/.local/share"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
version=$(dpkg-deb -f "${debs[0]}" Version)
mkdir "$scratch/work" && cd "$scratch/work"
test "$(/usr/bin/assegni --version)" = "assegni $version"
test "$(/usr/bin/velquor --version)" = "velquor $version"
/usr/bin/velquor --help | grep '^Usage: velquor' >/dev/null
archive=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/assegni --demo demo)
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/assegni print-cheques \
  --database "$archive" --list 1 --model "Banca Popolare A4" --print-date --pdf cheques.pdf
pdfinfo cheques.pdf | grep '^Pages: *[1-9]' >/dev/null
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/assegni print-report \
  --database "$archive" --list 1 --language en --pdf report.pdf
pdfinfo report.pdf | grep '^Pages: *[1-9]' >/dev/null
desktop-file-validate /usr/share/applications/assegni.desktop \
  /usr/share/applications/velquor.desktop
# A user who never chose a handler gets the one the installed entries name.
$SUDO update-desktop-database /usr/share/applications
test "$(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION xdg-mime query default \
  x-scheme-handler/irc)" = "velquor.desktop"
man -w assegni | grep '^/usr/share/man/man1/assegni.1.gz$' >/dev/null
man -w velquor | grep '^/usr/share/man/man1/velquor.1.gz$' >/dev/null
cd /

DEBIAN_FRONTEND=noninteractive $SUDO apt-get purge -y -q assegni velquor
left=()
while read -r f; do
  # Shared folders (/usr, /usr/share/man/man1, ...) stay; files and their own folders go.
  if [ -e "$f" ] && ! { [ -d "$f" ] && dpkg-query -S "$f" >/dev/null 2>&1; }; then
    left+=("$f")
  fi
done <"$scratch/files"
if [ ${#left[@]} -gt 0 ]; then
  printf 'left after removal: %s\n' "${left[@]}" >&2
  exit 1
fi
echo "Packages installed, checked and removed: ${debs[*]##*/}"
