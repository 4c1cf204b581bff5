# Installation and Debian packages (`./run package`, i.e. cpack -G DEB in the build tree).
#
#   torva        the library, torva-host, torva-station, torva-dbinit, the PLC tag client, the
#                station's systemd unit, the nightly backup and the schema scripts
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

set(torva_runtime_programs torva-host torva-station torva-dbinit)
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
        DESTINATION ${TORVA_PKG_DATADIR}/examples COMPONENT runtime)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/systemd/torva-station@.service
              ${PROJECT_SOURCE_DIR}/packaging/systemd/torva-backup.service
              ${PROJECT_SOURCE_DIR}/packaging/systemd/torva-backup.timer
        DESTINATION lib/systemd/system COMPONENT runtime)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/torva-backup DESTINATION bin
        COMPONENT runtime)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torva)
set(CPACK_PACKAGE_VENDOR "Torva")
set(CPACK_PACKAGE_CONTACT "Torva production control <pcp@torva.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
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
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
    "Production control for meat-processing plants\n The automated packing station \
(torva-station, also as a systemd service), the production line windows \
(libtorvapcp.so, loaded by torva-host), torva-dbinit for the database and its roles, and \
a nightly backup.")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/postinst
    ${PROJECT_SOURCE_DIR}/packaging/debian/prerm
    ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME torva-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "torva (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_TOOLS_DESCRIPTION
    "Simulators, demo and soak tools of the Torva production station\n Scales, code \
readers, conveyors, a PLC and the integration service on loopback and pseudo-terminals, \
the demo run and the soak runs of many stations.")
set(CPACK_COMPONENT_RUNTIME_DISPLAY_NAME "Torva")
set(CPACK_COMPONENT_TOOLS_DISPLAY_NAME "Torva tools")
include(CPack)
