#!/usr/bin/env bash
# Builds the Debian packages twice, here and in another folder, and checks that the two
# builds are the same byte for byte; installs them with apt-get, checks the programs from the
# installed files only, then removes them and checks that none of their files is left.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
packages=(assegni velquor assegni-dbgsym velquor-dbgsym)
scratch=$(mktemp -d)
cleanup() {
  $SUDO apt-get purge -y -q "${packages[@]}" >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT
# Both builds are of this work tree as it is, dated by its commit.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
bash scripts/package.sh
debs=("$PWD"/dist/assegni_*_amd64.deb "$PWD"/dist/velquor_*_amd64.deb)
dbgsyms=("$PWD"/dist/assegni-dbgsym_*_amd64.ddeb "$PWD"/dist/velquor-dbgsym_*_amd64.ddeb)

# The second build: a copy in a folder of another name and depth (a blank in it), its files
# newly written.
elsewhere="$scratch/another folder/copy"
mkdir -p "$elsewhere"
git ls-files -z --cached --others --exclude-standard |
  tar --null --ignore-failed-read -T - -cf - | tar -x -m -C "$elsewhere"
sleep 1 # a second later: any time of the build itself would differ
(cd "$elsewhere" && bash scripts/package.sh >"$scratch/elsewhere.log" 2>&1) || {
  cat "$scratch/elsewhere.log" >&2
  exit 1
}
(cd dist && sha256sum "${debs[@]##*/}" "${dbgsyms[@]##*/}") >"$scratch/here.sha256"
(cd "$elsewhere/dist" && sha256sum "${debs[@]##*/}" "${dbgsyms[@]##*/}") >"$scratch/there.sha256"
echo "Packages built in $PWD:" && cat "$scratch/here.sha256"
echo "Packages built in $elsewhere:" && cat "$scratch/there.sha256"
if ! diff "$scratch/here.sha256" "$scratch/there.sha256" >&2; then
  echo "two builds of one commit differ" >&2
  exit 1
fi
# Every file time is the commit's, and so is the manual pages' date.
for deb in "${debs[@]}" "${dbgsyms[@]}"; do
  if dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time |
    grep -v " $(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S') " >&2; then
    echo "${deb##*/}: files not dated by the commit" >&2
    exit 1
  fi
done
month=$(LC_ALL=C date -u -d "@$SOURCE_DATE_EPOCH" '+%B %Y')
for p in assegni velquor; do
  dpkg-deb --fsys-tarfile dist/${p}_*_amd64.deb | tar -xO ./usr/share/man/man1/$p.1.gz |
    zcat | grep "^\.TH ${p^^} \"1\" \"$month\" " >/dev/null
done

# The control fields a user's apt reads.
field() { dpkg-deb -f "$1" "$2"; }
test "$(field "${debs[0]}" Recommends)" = "qt6-translations-l10n"
test "$(field "${debs[0]}" Suggests)" = "bash-completion"
for deb in "${debs[@]}"; do
  field "$deb" Homepage | grep '^https://' >/dev/null
done
for i in 0 1; do
  test "$(field "${dbgsyms[$i]}" Depends)" = "$(field "${debs[$i]}" Package) (= $(field "${debs[$i]}" Version))"
  test "$(field "${dbgsyms[$i]}" Section)" = "debug"
done
# The face the cheques are drawn in comes from a package that assegni depends on.
depends=" $(field "${debs[0]}" Depends | tr -d ','), "
found=
while read -r font; do
  owner=$(dpkg-query -S "$font" | cut -d: -f1)
  case "$depends" in *" $owner "*) found=$owner ;; esac
done < <(fc-list -f '%{file}\n' 'Liberation Sans')
test -n "$found"

DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${debs[@]}" \
  "${dbgsyms[@]}"
dpkg-query -L "${packages[@]}" | sort -u >"$scratch/files"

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
pdffonts cheques.pdf | grep '^[A-Z]*+*LiberationSans ' >/dev/null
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
# The reference a packaged user reads: model files, the server archive's rights, report files.
reference=$(zcat /usr/share/doc/assegni/README.md.gz)
for part in 'A model file is a JSON array' 'GRANT SELECT, INSERT, UPDATE, DELETE' \
  '## Report files' '| `carattere` |'; do
  grep -F "$part" <<<"$reference" >/dev/null || {
    echo "/usr/share/doc/assegni/README.md.gz lacks: $part" >&2
    exit 1
  }
done
bash "$root/tests/shell/VerificaCompletamento.sh" /usr/bin/assegni
# The debug information is found for each installed binary, down to its source lines.
for p in assegni velquor; do
  gdb -batch -ex 'info line main' /usr/bin/$p 2>&1 | grep '^Line [0-9]* of "\./.*main\.cpp"' >/dev/null
done
cd /

DEBIAN_FRONTEND=noninteractive $SUDO apt-get purge -y -q "${packages[@]}"
left=()
while read -r f; do
  # Shared folders (/usr, /usr/share/man/man1, ...) and the root ("/." in the lists of
  # packages that dpkg-deb built) stay; files and their own folders go.
  if [ "$f" != /. ] && [ -e "$f" ] && ! { [ -d "$f" ] && dpkg-query -S "$f" >/dev/null 2>&1; }; then
    left+=("$f")
  fi
done <"$scratch/files"
if [ ${#left[@]} -gt 0 ]; then
  printf 'left after removal: %s\n' "${left[@]}" >&2
  exit 1
fi
echo "Packages built twice alike, installed, checked and removed: ${debs[*]##*/} ${dbgsyms[*]##*/}"
