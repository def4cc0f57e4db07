# Refuses an #include whose path climbs with "..": "../printing/X.h" from a file of archive/
# would reach a folder that its layer's include root does not hold, and so step round the
# layers. Every header is named from its folder's root ("printing/X.h"), or, when private to
# its folder, by its bare name. Run as
#   cmake -DTIMBRO=STAMP -P SenzaRisalite.cmake FILE...
# and touches STAMP when no file climbs.
set(risalite)
math(EXPR ultimo "${CMAKE_ARGC} - 1")
foreach(i RANGE ${ultimo})
  if(NOT DEFINED primo AND CMAKE_ARGV${i} STREQUAL "-P")
    math(EXPR primo "${i} + 2")
  endif()
endforeach()
foreach(i RANGE ${primo} ${ultimo})
  set(sorgente "${CMAKE_ARGV${i}}")
  file(STRINGS "${sorgente}" righe
       REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?\\.\\.(/|[\">])")
  foreach(riga IN LISTS righe)
    string(STRIP "${riga}" riga)
    string(APPEND risalite "\n  ${sorgente}: ${riga}")
  endforeach()
endforeach()
if(risalite)
  message(FATAL_ERROR "An include climbs out of its folder; name the header from its "
                      "folder's root (\"printing/X.h\"), as its layer allows:${risalite}")
endif()
file(TOUCH "${TIMBRO}")
