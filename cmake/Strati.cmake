# The cheque program is built in layers: base, archive, printing, widgets, then the window
# folders models, lists and shell. Each folder's target gets an include root of its own that
# holds only its own public headers and those of the folders it may use, each under its
# folder's name ("archive/Connessione.h"). A file that includes a header of a folder above
# its own, or a header private to another target, therefore does not compile; nor does a
# target of which a file climbs out of its folder to include ("../printing/X.h").
#
#   cheques_strato(TARGET FOLDER [USES folder...] [PRIVATE_HEADERS name.h...])
function(cheques_strato target cartella)
  cmake_parse_arguments(S "" "" "USES;PRIVATE_HEADERS" ${ARGN})
  set(radice ${CMAKE_BINARY_DIR}/strati/${cartella})
  file(REMOVE_RECURSE ${radice})
  foreach(usata ${cartella} ${S_USES})
    get_property(privati GLOBAL PROPERTY cheques_privati_${usata})
    # A folder's subfolders belong to it: "shell/compiti/Compito.h".
    file(GLOB_RECURSE intestazioni CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/cheques/${usata}
      ${CMAKE_SOURCE_DIR}/cheques/${usata}/*.h)
    file(MAKE_DIRECTORY ${radice}/${usata})
    foreach(nome ${intestazioni})
      if(NOT nome IN_LIST privati AND NOT nome IN_LIST S_PRIVATE_HEADERS)
        get_filename_component(sotto ${radice}/${usata}/${nome} DIRECTORY)
        file(MAKE_DIRECTORY ${sotto})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/cheques/${usata}/${nome} ${radice}/${usata}/${nome}
          SYMBOLIC)
      endif()
    endforeach()
  endforeach()
  set_property(GLOBAL PROPERTY cheques_privati_${cartella} ${S_PRIVATE_HEADERS})
  target_include_directories(${target} PUBLIC ${radice})
  file(GLOB_RECURSE sorgenti CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cheques/${cartella}/*.h
    ${CMAKE_SOURCE_DIR}/cheques/${cartella}/*.cpp)
  cheques_senza_risalite(${target} ${sorgenti})
endfunction()

# The files of TARGET are read before it builds: an include that climbs with ".." out of the
# file's folder stops the build, since the compiler would find the header beside the file,
# past the include root that stands for the layers.
#
#   cheques_senza_risalite(TARGET FILE...)
function(cheques_senza_risalite target)
  set(timbro ${CMAKE_CURRENT_BINARY_DIR}/${target}_senza_risalite.timbro)
  add_custom_command(OUTPUT ${timbro}
    COMMAND ${CMAKE_COMMAND} -DTIMBRO=${timbro} -P ${CMAKE_SOURCE_DIR}/cmake/SenzaRisalite.cmake
            ${ARGN}
    DEPENDS ${ARGN} ${CMAKE_SOURCE_DIR}/cmake/SenzaRisalite.cmake
    COMMENT "Includes of ${target} that climb out of their folder" VERBATIM)
  add_custom_target(${target}_senza_risalite DEPENDS ${timbro})
  add_dependencies(${target} ${target}_senza_risalite)
endfunction()

# A library below the window folders that still sees Qt Widgets (printing needs Qt Print
# Support, which brings them) must ask its questions through the dialog seam, so that they can
# be scripted: the Qt dialog classes are poisoned in every one of its sources.
function(cheques_senza_finestre target)
  target_compile_options(${target} PRIVATE -include ${CMAKE_SOURCE_DIR}/cmake/SenzaFinestre.h)
endfunction()
