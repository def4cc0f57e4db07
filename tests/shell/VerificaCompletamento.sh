#!/usr/bin/env bash
# Completes assegni command lines as bash does at a Tab, with bash-completion loaded, and
# checks what is offered; each value offered must read back, as the shell reads the line,
# as one word that the task takes.
#   bash VerificaCompletamento.sh [COMPLETION FILE]   (default: the one bash-completion finds)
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
print-r => print-report
import-list --sep => --separator
print-report --l => --language --list
import-list --list 4 --separator  => , \; \| tab
import-list --separator t => tab
import-list --separator \ => \; \|
print-cheques --language  => en it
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
[ "$guasti" -eq 0 ] && echo "Completion of assegni: every case offers what it should"
exit $((guasti > 0))
