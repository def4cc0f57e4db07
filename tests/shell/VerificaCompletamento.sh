#!/usr/bin/env bash
# Completes assegni command lines as bash does at a Tab, with bash-completion loaded, and
# checks what is offered; each value offered must read back, as the shell reads the line,
# as one word that the task takes. Then holds the program's help and the completion against
# every task's own --help: the same tasks, and for each the same options and values.
#   bash VerificaCompletamento.sh PROGRAM [COMPLETION FILE]
#   (default: the completion that bash-completion finds)
programma=$1
shift
source /usr/share/bash-completion/bash_completion || exit 1
if [ $# -gt 0 ]; then
  source "$1" || exit 1
else
  __load_completion assegni || { echo "bash-completion finds no completion of assegni" >&2; exit 1; }
fi

# What a Tab offers after "assegni WORD...", the last word being the one completed, sorted.
offerti() {
  COMP_WORDS=(assegni "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _assegni assegni "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd ' '
}

guasti=0
controlla() { # WHAT EXPECTED GOT
  if [ "$2" != "$3" ]; then
    printf '%s: offered "%s", expected "%s"\n' "$1" "$3" "$2" >&2
    guasti=$((guasti + 1))
  fi
}

while read -r caso; do
  riga=${caso%% => *} atteso=${caso#* => }
  read -ra parole <<<"$riga"
  [ "${riga: -1}" = " " ] && parole+=("") # the line ends in a blank: a new word
  controlla "assegni $riga" "$atteso" "$(offerti "${parole[@]}")"
done <<'CASI'
print-r => print-register print-report
print-rep => print-report
export-register --f => --from
void-cheque --e => --entry
import-list --sep => --separator
print-report --l => --language --list
import-list --list 4 --separator  => , \; \| tab
import-list --separator t => tab
import-list --separator \ => \; \|
print-cheques --language  => en it
copy-archive --to x.mdb  => --from --help --language --to
--demo --l => --language
CASI

# Each separator offered is, once the shell has read it, the one character (or "tab").
for offerto in $(offerti import-list --separator ""); do
  eval "letti=($offerto)" 2>/dev/null || letti=()
  case "${#letti[@]}:${letti[0]:-}" in
    "1:tab" | "1:," | "1:;" | "1:|") ;;
    *)
      echo "--separator: \"$offerto\" is not read back as one separator" >&2
      guasti=$((guasti + 1))
      ;;
  esac
done
# Every line of help fits a terminal of 80 columns.
larghe() { # WHAT HELP
  local riga
  while IFS= read -r riga; do
    [ "${#riga}" -le 80 ] || controlla "$1: line of ${#riga} columns" "" "$riga"
  done <<<"$2"
}

aiuto=$(QT_QPA_PLATFORM=offscreen "$programma" --help) || { echo "$programma --help fails" >&2; exit 1; }
larghe "assegni --help" "$aiuto"
# The table of tasks runs from its heading to the first blank line; each task's entry starts
# with its name, two blanks in.
tabella=$(sed -n '/^Tasks (/,/^$/p' <<<"$aiuto")
compiti=$(sed -n 's/^  \([^ ]\+\) .*/\1/p' <<<"$tabella")
[ -n "$compiti" ] || controlla "assegni --help: tasks" "some" ""
controlla "assegni (the tasks)" "$(printf '%s\n' $compiti --help --version | LC_ALL=C sort | paste -sd ' ')" \
  "$(offerti "")"
for compito in $compiti; do
  proprio=$(QT_QPA_PLATFORM=offscreen "$programma" "$compito" --help) ||
    { controlla "assegni $compito --help" "0" "$?"; continue; }
  larghe "assegni $compito --help" "$proprio"
  # "  --database <FILE|URI>  The archive..." gives "--database FILE|URI".
  opzioni=$(sed -n 's/^  \(-h, \)\?\(--[a-z-]*\)\( <\([^>]*\)>\)\?  .*/\2 \4/p' <<<"$proprio" | sed 's/ $//')
  nomi=$(sed 's/ .*//' <<<"$opzioni" | LC_ALL=C sort | paste -sd ' ')
  controlla "assegni $compito --" "$nomi" "$(offerti "$compito" --)"
  # The task's entry in the table: its synopsis names each option but --help with its value.
  voce=$(awk -v c="$compito" '$1 == c && /^  [^ ]/ { dentro = 1; $1 = ""; print; next }
    dentro && /^      *[[-]/ { print; next } { dentro = 0 }' <<<"$tabella" |
    sed 's/\[--/--/g; s/\]\( \|$\)/\1/g' | tr -s ' \n' ' ')
  attese=$(grep -v '^--help' <<<"$opzioni" | LC_ALL=C sort | paste -sd ',')
  nella=$(grep -o -- '--[a-z-]*\( [^- ][^ ]*\)\?' <<<"$voce" | LC_ALL=C sort | paste -sd ',')
  controlla "assegni --help, the synopsis of $compito" "$attese" "$nella"
  # A value given as choices (it|en) is completed with just those.
  while read -r nome valore; do
    case $valore in
      *'|'*) [ "$valore" = "FILE|URI" ] && continue
        controlla "assegni $compito $nome" "$(tr '|' '\n' <<<"$valore" | LC_ALL=C sort | paste -sd ' ')" \
          "$(offerti "$compito" "$nome" "")" ;;
    esac
  done <<<"$opzioni"
done

[ "$guasti" -eq 0 ] && echo "Completion of assegni: every case offers what it should"
exit $((guasti > 0))
