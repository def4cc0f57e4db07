# Writes the manual page PAGINA of PROGRAMMA with HELP2MAN: NOME its one-line description,
# AGGIUNTE the written sections. When the help lists tasks ("Tasks (each with its own
# --help):"), each task's own help becomes a subsection of TASKS.
execute_process(COMMAND ${PROGRAMMA} --help OUTPUT_VARIABLE aiuto COMMAND_ERROR_IS_FATAL ANY)
file(READ ${AGGIUNTE} aggiunte)
set(generati)

# Verbatim text in roff: a backslash is written \e, a line may not start with a dot.
function(testo_roff testo uscita)
  string(REPLACE "\\" "\\e" testo "${testo}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" testo "${testo}")
  string(REPLACE "-" "\\-" testo "${testo}")
  set(${uscita} "${testo}" PARENT_SCOPE)
endfunction()

string(FIND "${aiuto}" "\nTasks (" inizio)
if(inizio GREATER -1)
  # help2man would take the table of tasks for options: it goes in as it is, and each
  # task's own help follows under TASKS.
  string(FIND "${aiuto}" "\n" fine_uso)
  math(EXPR lunghezza "${inizio} - ${fine_uso}")
  string(SUBSTRING "${aiuto}" ${fine_uso} ${lunghezza} descrizione)
  string(SUBSTRING "${aiuto}" ${inizio} -1 tabella)
  string(FIND "${tabella}" "\nOptions:" opzioni)
  string(SUBSTRING "${tabella}" 0 ${opzioni} tabella)
  string(STRIP "${descrizione}" descrizione)
  string(STRIP "${tabella}" tabella)
  testo_roff("${descrizione}" descrizione)
  string(REPLACE "\n\n" "\n.PP\n" descrizione "${descrizione}")
  string(REGEX MATCHALL "\n  (--demo|[a-z]+-[a-z]+) " compiti "${tabella}")
  testo_roff("${tabella}" tabella)
  set(generati "[=DESCRIPTION]\n${descrizione}\n.PP\n.nf\n${tabella}\n.fi\n\n[TASKS]\n")
  foreach(riga IN LISTS compiti)
    string(STRIP "${riga}" compito)
    set(ENV{QT_QPA_PLATFORM} offscreen)
    execute_process(COMMAND ${PROGRAMMA} ${compito} --help OUTPUT_VARIABLE testo
                    COMMAND_ERROR_IS_FATAL ANY)
    testo_roff("${testo}" testo)
    string(APPEND generati ".SS ${compito}\n.nf\n${testo}.fi\n")
  endforeach()
endif()
file(WRITE ${PAGINA}.h2m "${generati}\n${aggiunte}")
# help2man runs the program through the shell, unquoted: it is named from its own folder, so
# that a folder with a blank in its name does not break the command.
get_filename_component(cartella ${PROGRAMMA} DIRECTORY)
get_filename_component(nome ${PROGRAMMA} NAME)
execute_process(COMMAND ${HELP2MAN} --no-info --section=1 --name=${NOME}
                        --include=${PAGINA}.h2m --output=${PAGINA} ./${nome}
                WORKING_DIRECTORY ${cartella} COMMAND_ERROR_IS_FATAL ANY)
