# Writes USCITA, the reference of the installed program: the sections of README whose "## "
# headings are SEZIONI (separated by "|"), in that order, under a heading of their own. A
# section that is not there fails the build, so that a renamed heading cannot leave it out.
#   cmake -DREADME=README.md -DSEZIONI="A|B" -DUSCITA=out.md -P Riferimento.cmake
file(READ ${README} testo)
string(REPLACE "|" ";" sezioni "${SEZIONI}")
set(riferimento "# Assegni: reference\n\nThe tasks, the files they read and write, the archive \
on a server\nand the report files. The manual page (man assegni) gives every option.\n")
foreach(titolo IN LISTS sezioni)
  string(FIND "${testo}" "\n## ${titolo}\n" inizio)
  if(inizio EQUAL -1)
    message(FATAL_ERROR "${README} has no section \"## ${titolo}\"")
  endif()
  math(EXPR inizio "${inizio} + 1")
  string(SUBSTRING "${testo}" ${inizio} -1 sezione)
  # The section ends where the next one at its level begins.
  string(FIND "${sezione}" "\n## " fine)
  if(fine GREATER -1)
    math(EXPR fine "${fine} + 1")
    string(SUBSTRING "${sezione}" 0 ${fine} sezione)
  endif()
  string(STRIP "${sezione}" sezione)
  string(APPEND riferimento "\n${sezione}\n")
endforeach()
file(WRITE ${USCITA} "${riferimento}")
