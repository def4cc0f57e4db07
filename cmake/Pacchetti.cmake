# What a desktop needs beside the programs: manual pages, icons at fixed sizes, software-centre
# data, shell completion, the Debian copyright and changelog; then one Debian package per
# program (CPack's DEB generator, one component each: whatever installs as "assegni" or
# "velquor"). scripts/package.sh configures with ASSEGNI_PACCHETTO=ON, which makes the tools
# that generate the pages and icons required; without it they are made when the tools are there.
include(GNUInstallDirs)
option(ASSEGNI_PACCHETTO "Require help2man and rsvg-convert (building the Debian packages)" OFF)
set(ASSEGNI_DATA_RILASCIO "2026-12-21" CACHE STRING "The release date of this version (metainfo)")
set(ASSEGNI_SITO "https://www.ordelmo.it/assegni"
    CACHE STRING "The programs' home page (the packages' Homepage, the metainfo's)")
set(ASSEGNI_INDIRIZZO_SCHERMATE "${ASSEGNI_SITO}/schermate"
    CACHE STRING "Where packaging/schermate/ is published (the metainfo's screenshots)")

execute_process(COMMAND date -u -R -d "${ASSEGNI_DATA_RILASCIO} 12:00"
                OUTPUT_VARIABLE ASSEGNI_DATA_RILASCIO_RFC OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

set(_pacchetto ${CMAKE_SOURCE_DIR}/packaging)
set(_generato ${CMAKE_BINARY_DIR}/packaging)
set(_programmi assegni velquor)
set(_target_assegni assegni)
set(_target_velquor velquor)
set(_nome_assegni "print bank cheques from cheque models and lists")
set(_nome_velquor "hand IRC chat links from the Web browser to the IRC client Zandrel")
set(_id_assegni it.ordelmo.Assegni)
set(_id_velquor it.ordelmo.Velquor)

find_program(ASSEGNI_HELP2MAN help2man)
find_program(ASSEGNI_RSVG rsvg-convert)
find_program(ASSEGNI_GZIP gzip REQUIRED)
if(ASSEGNI_PACCHETTO AND (NOT ASSEGNI_HELP2MAN OR NOT ASSEGNI_RSVG))
  message(FATAL_ERROR "Packaging needs help2man and rsvg-convert (scripts/install-deps.sh)")
endif()

set(_pagine)
foreach(p IN LISTS _programmi)
  set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME ${p})
  set(_icona ${CMAKE_SOURCE_DIR}/cheques/shell/assegni.svg)
  if(p STREQUAL "velquor")
    set(_icona ${CMAKE_SOURCE_DIR}/chatlaunch/velquor.svg)
  endif()

  # The manual page: help2man reads --help and --version of the built program (and, for
  # assegni, the help of every task); the sections it cannot know are in packaging/P.h2m.
  if(ASSEGNI_HELP2MAN)
    set(_pagina ${_generato}/${p}.1)
    add_custom_command(OUTPUT ${_pagina}.gz
      COMMAND ${CMAKE_COMMAND} -DPROGRAMMA=$<TARGET_FILE:${_target_${p}}>
              -DHELP2MAN=${ASSEGNI_HELP2MAN} -DNOME=${_nome_${p}}
              -DAGGIUNTE=${_pacchetto}/${p}.h2m -DPAGINA=${_pagina}
              -P ${CMAKE_SOURCE_DIR}/cmake/PaginaManuale.cmake
      COMMAND ${ASSEGNI_GZIP} -9nf ${_pagina}
      DEPENDS ${_target_${p}} ${_pacchetto}/${p}.h2m ${CMAKE_SOURCE_DIR}/cmake/PaginaManuale.cmake
      COMMENT "Manual page ${p}(1)" VERBATIM)
    list(APPEND _pagine ${_pagina}.gz)
    install(FILES ${_pagina}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()

  # The icon at the sizes menus and software centres ask for, drawn from the SVG.
  if(ASSEGNI_RSVG)
    foreach(lato 48 128)
      set(_png ${_generato}/icone/${lato}/${p}.png)
      add_custom_command(OUTPUT ${_png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_generato}/icone/${lato}
        COMMAND ${ASSEGNI_RSVG} -w ${lato} -h ${lato} -o ${_png} ${_icona}
        DEPENDS ${_icona} COMMENT "Icon ${p} ${lato}x${lato}" VERBATIM)
      list(APPEND _pagine ${_png})
      install(FILES ${_png}
              DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${lato}x${lato}/apps)
    endforeach()
  endif()

  configure_file(${_pacchetto}/${_id_${p}}.metainfo.xml.in
                 ${_generato}/${_id_${p}}.metainfo.xml @ONLY)
  install(FILES ${_generato}/${_id_${p}}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # A Debian package's own documents: the copyright and the changelog, compressed.
  configure_file(${_pacchetto}/changelog.in ${_generato}/${p}/changelog @ONLY)
  add_custom_command(OUTPUT ${_generato}/${p}/changelog.gz
    COMMAND ${ASSEGNI_GZIP} -9nkf ${_generato}/${p}/changelog
    DEPENDS ${_generato}/${p}/changelog VERBATIM)
  list(APPEND _pagine ${_generato}/${p}/changelog.gz)
  install(FILES ${_pacchetto}/copyright ${_generato}/${p}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${p})
endforeach()
add_custom_target(pacchetti_dati ALL DEPENDS ${_pagine})

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME assegni)
# The bash completion, as the build made it from the tasks' parsers.
install(FILES ${ASSEGNI_COMPLETAMENTO}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME assegni)

# The README's reference for a user of the installed program: the tasks and the files they
# read (model files, delimited text), the server archive and the rights its clerks need, the
# report files. Taken from the README at each build, so there is one text to keep.
set(_riferimento ${_generato}/assegni/README.md)
set(_sezioni_riferimento
    "Assegni from the command line|A shared archive on a PostgreSQL server|Report files")
add_custom_command(OUTPUT ${_riferimento}.gz
  COMMAND ${CMAKE_COMMAND} -DREADME=${CMAKE_SOURCE_DIR}/README.md
          -DSEZIONI=${_sezioni_riferimento} -DUSCITA=${_riferimento}
          -P ${CMAKE_SOURCE_DIR}/cmake/Riferimento.cmake
  COMMAND ${ASSEGNI_GZIP} -9nf ${_riferimento}
  DEPENDS ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/cmake/Riferimento.cmake
  COMMENT "Reference of the installed program" VERBATIM)
add_custom_target(pacchetti_riferimento ALL DEPENDS ${_riferimento}.gz)
install(FILES ${_riferimento}.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/assegni)
unset(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME)

# The packages. dpkg-shlibdeps finds what the binaries link; the rest is named here: the SVG
# plugins that draw Assegni's icons (no binary links them) and the package of the face the
# cheques, the mask, the report and the windows are laid out in (Liberation Sans, named in
# cheques/base/Carattere.h). Qt's own translations are recommended (without them Qt's
# buttons and dialogs speak English), bash-completion is suggested. Each package has a
# -dbgsym package beside it with the debug information of its binary, found by build id.
#
# Two builds of one commit give the same packages byte for byte: scripts/package.sh builds
# with SOURCE_DATE_EPOCH (the commit's time: every file time in the packages, the manual
# pages' date, the times Qt's resource compiler stores), from a clean build folder, and with
# ASSEGNI_PACCHETTO the debug information names the source folder "." (CMakeLists.txt).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Ordelmo S.r.l. <assistenza@ordelmo.it>")
set(CPACK_PACKAGE_VENDOR "Ordelmo S.r.l.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_SOURCE_DIR}/dist)
# CPack strips the binaries itself, once it has copied their debug information aside.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/SimboliDebug.cmake)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ASSEGNI_SITO})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_COMPONENTS_ALL ${_programmi})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_ASSEGNI_PACKAGE_NAME assegni)
set(CPACK_DEBIAN_ASSEGNI_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_ASSEGNI_PACKAGE_DEPENDS "libqt6svg6, fonts-liberation")
set(CPACK_DEBIAN_ASSEGNI_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_ASSEGNI_PACKAGE_SUGGESTS "bash-completion")
set(CPACK_COMPONENT_ASSEGNI_DESCRIPTION "Prints bank cheques on pre-printed forms
Assegni prints bank cheques, in Italian or English, on pre-printed forms.
One archive holds a catalogue of cheque models and numbered lists of
cheques: a file (SQLite), or a database on a PostgreSQL server that several
clerks use at once; lists are typed in or imported from a bank's delimited
text export, printed on any printer (each with its own calibration) or to
PDF, and reported. The command line creates archives, imports and exports
models and lists and prints without a display.")
set(CPACK_DEBIAN_VELQUOR_PACKAGE_NAME velquor)
set(CPACK_DEBIAN_VELQUOR_PACKAGE_SECTION net)
set(CPACK_COMPONENT_VELQUOR_DESCRIPTION "Hands IRC chat links from the Web browser to Zandrel
Velquor is the handler of irc:// links and link files: the Web browser
starts it for a link, and it makes the IRC client Zandrel connect to the
server and join the channel over the D-Bus session bus, or starts the
client first. Started from the desktop's menu it opens its set-up window.")
include(CPack)
