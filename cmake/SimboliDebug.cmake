# Run by CPack once the packages are built (CPACK_POST_BUILD_SCRIPTS): puts each -dbgsym
# package right. CPack lists its file in md5sums under the absolute path of its own staging
# folder, so `dpkg --verify` cannot check it and the package differs with the folder it was
# built in; and it leaves the debug files executable. Each is packed again by dpkg-deb, with
# md5sums relative to the root and the files 0644 (times as SOURCE_DATE_EPOCH gives them).
find_program(DPKG_DEB dpkg-deb REQUIRED)
set(pacchetti ${CPACK_PACKAGE_FILES})
list(FILTER pacchetti INCLUDE REGEX "-dbgsym_[^/]*\\.ddeb$")
foreach(pacchetto IN LISTS pacchetti)
  set(albero ${CPACK_TOPLEVEL_DIRECTORY}/dbgsym-di-nuovo)
  file(REMOVE_RECURSE ${albero})
  execute_process(COMMAND ${DPKG_DEB} --raw-extract ${pacchetto} ${albero}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(STRINGS ${albero}/DEBIAN/md5sums righe)
  set(somme)
  foreach(riga IN LISTS righe)
    if(NOT riga MATCHES "^([0-9a-f]+)  .*-dbgsym/(usr/lib/debug/.+)$")
      message(FATAL_ERROR "${pacchetto}: md5sums line not understood: ${riga}")
    endif()
    string(APPEND somme "${CMAKE_MATCH_1}  ${CMAKE_MATCH_2}\n")
    file(CHMOD ${albero}/${CMAKE_MATCH_2} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endforeach()
  file(WRITE ${albero}/DEBIAN/md5sums "${somme}")
  execute_process(COMMAND ${DPKG_DEB} --root-owner-group -Zgzip --build ${albero} ${pacchetto}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${albero})
endforeach()
