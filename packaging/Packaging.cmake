# Installation and Debian packages (`./run package`, i.e. cpack -G DEB in the build tree).
#
#   torva        the library, torva-host, torva-station, torva-dbinit, torva-board,
#                torva-report, the PLC tag client, the systemd units of the stations, the
#                board and the nightly backup, and the schema scripts
#   torva-tools  the simulators, the demo and the soak tools
#
# Programs and the libraries they load live together in /usr/lib/<triplet>/torva: the host
# loads libtorvapcp.so and the station libtagclient.so from their own folder, and the soak
# tools start torva-station from theirs. /usr/bin holds links to them.

# Programs include "TorvaVersion.h" through this target for their --version.
configure_file(${PROJECT_SOURCE_DIR}/packaging/TorvaVersion.h.in
               ${CMAKE_BINARY_DIR}/generated/version/TorvaVersion.h @ONLY)
add_library(torva_version INTERFACE)
target_include_directories(torva_version INTERFACE ${CMAKE_BINARY_DIR}/generated/version)

set(TORVA_PKG_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/torva)
set(TORVA_PKG_DATADIR share/torva)

set(torva_runtime_programs torva-host torva-station torva-dbinit torva-board torva-report)
set(torva_tool_programs scale-sim reader-sim plc-sim aplipack-sim conveyor-client-sim
    integration-sim torva-demo torva-soak torva-soak-memory)

# The /usr/bin link of a program: relative, so it holds under any package root.
function(torva_install_program target component)
  if(NOT TARGET ${target})
    return()
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${TORVA_PKG_LIBDIR} COMPONENT ${component})
  set(link ${CMAKE_BINARY_DIR}/packaging/bin/${target})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging/bin)
  file(CREATE_LINK ../${TORVA_PKG_LIBDIR}/${target} ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION bin COMPONENT ${component})
endfunction()

foreach(p ${torva_runtime_programs})
  torva_install_program(${p} runtime)
endforeach()
foreach(p ${torva_tool_programs})
  torva_install_program(${p} tools)
endforeach()
install(TARGETS torvapcp LIBRARY DESTINATION ${TORVA_PKG_LIBDIR} COMPONENT runtime)
if(TARGET tagclient)
  install(TARGETS tagclient LIBRARY DESTINATION ${TORVA_PKG_LIBDIR} COMPONENT runtime)
endif()
# The settings the programs look for beside themselves live in /etc/torva.
foreach(ini torvapcp.ini ports.ini)
  set(link ${CMAKE_BINARY_DIR}/packaging/etc-links/${ini})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging/etc-links)
  file(CREATE_LINK /etc/torva/${ini} ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION ${TORVA_PKG_LIBDIR} COMPONENT runtime)
endforeach()

# The schema scripts are built into the programs; the copies are for the administrator.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/sql/ DESTINATION ${TORVA_PKG_DATADIR}/sql
        COMPONENT runtime FILES_MATCHING PATTERN "*.sql")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/station.conf.example
              ${PROJECT_SOURCE_DIR}/packaging/backup.conf.example
              ${PROJECT_SOURCE_DIR}/packaging/board.conf.example
        DESTINATION ${TORVA_PKG_DATADIR}/examples COMPONENT runtime)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/systemd/torva-station@.service
              ${PROJECT_SOURCE_DIR}/packaging/systemd/torva-board.service
              ${PROJECT_SOURCE_DIR}/packaging/systemd/torva-backup.service
              ${PROJECT_SOURCE_DIR}/packaging/systemd/torva-backup.timer
        DESTINATION lib/systemd/system COMPONENT runtime)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/torva-backup DESTINATION bin
        COMPONENT runtime)

# What Debian asks of every package: its copyright and changelog in /usr/share/doc/PACKAGE,
# and a manual page for every program (ManPages.cmake). The changelog's newest entry names
# the packages' version: the project's, then the packaging's revision.
set(torva_changelog ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
file(STRINGS ${torva_changelog} torva_changelog_head LIMIT_COUNT 1)
if(NOT torva_changelog_head MATCHES "^torva \\(([^-)]+)-([^)]+)\\)")
  message(FATAL_ERROR "packaging/debian/changelog: no \"torva (VERSION-REVISION)\" on its first line")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/debian/changelog is at ${CMAKE_MATCH_1}, the project at "
                      "${PROJECT_VERSION}: add the new version's entry")
endif()
set(TORVA_PACKAGE_REVISION ${CMAKE_MATCH_2})
# The pages carry the changelog's date, not the build's: the same tree builds the same files.
find_program(TORVA_DPKG_PARSECHANGELOG dpkg-parsechangelog)
if(TORVA_DPKG_PARSECHANGELOG)
  execute_process(COMMAND ${TORVA_DPKG_PARSECHANGELOG} -l ${torva_changelog} -S Timestamp
                  OUTPUT_VARIABLE TORVA_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
set(torva_changelog_gz ${CMAKE_BINARY_DIR}/packaging/doc/changelog.Debian.gz)
add_custom_command(OUTPUT ${torva_changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/doc
  COMMAND sh -c "gzip -9nc \"$0\" >\"$1\"" ${torva_changelog} ${torva_changelog_gz}
  DEPENDS ${torva_changelog} VERBATIM)
add_custom_target(torva_changelog ALL DEPENDS ${torva_changelog_gz})
foreach(pair "runtime;torva" "tools;torva-tools")
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${torva_changelog_gz}
          DESTINATION share/doc/${package} COMPONENT ${component})
  if(EXISTS ${PROJECT_SOURCE_DIR}/packaging/debian/${package}.lintian-overrides)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/${package}.lintian-overrides
            DESTINATION share/lintian/overrides RENAME ${package} COMPONENT ${component})
  endif()
endforeach()
include(${PROJECT_SOURCE_DIR}/packaging/man/ManPages.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torva)
set(CPACK_PACKAGE_VENDOR "Torva")
set(CPACK_PACKAGE_CONTACT "Torva production control <pcp@torva.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TORVA_PACKAGE_REVISION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build carries debug information; the packages do not.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps finds the Qt and system libraries the programs link; what they load at run
# time (SQL drivers, the offscreen platform) and what the scripts call is named here.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME torva)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS
    "libqt6sql6-psql, libqt6sql6-sqlite, postgresql-client, adduser")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "postgresql-15-orafce, cups-client")
# The long description's lines stay under 80 columns (CPack indents each by one space).
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "Production control for meat-processing plants
The automated packing station (torva-station, also as a systemd service),
the production line windows (libtorvapcp.so, loaded by torva-host),
torva-dbinit for the database and its roles, the plant board in a browser
(torva-board, also as a service), the end-of-shift report (torva-report)
and a nightly backup.")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/postinst
    ${PROJECT_SOURCE_DIR}/packaging/debian/prerm
    ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME torva-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS
    "torva (= ${PROJECT_VERSION}-${TORVA_PACKAGE_REVISION})")
set(CPACK_DEBIAN_TOOLS_DESCRIPTION "Simulators, demo and soak tools of the Torva production station
Scales, code readers, conveyors, a PLC and the integration service on
loopback and pseudo-terminals, the demo run and the soak runs of many
stations.")
set(CPACK_COMPONENT_RUNTIME_DISPLAY_NAME "Torva")
set(CPACK_COMPONENT_TOOLS_DISPLAY_NAME "Torva tools")
include(CPack)
