# A manual page for every program in /usr/bin, made at build time by help2man from the
# program's own --help and --version, with what help cannot say (exit codes, files, the
# service, environment) from PROGRAM.h2m beside this file. Installed gzipped in the
# program's package.

# The NAME line of each page.
set(torva_man_torva-host "host program of the production module")
set(torva_man_torva-station "headless automated production station of one line")
set(torva_man_torva-dbinit "create the schema and the roles of a plant database")
set(torva_man_torva-board "the plant's production lines live in a browser")
set(torva_man_torva-report "the production reports, to PDF files")
set(torva_man_torva-backup "one copy of the plant database, old copies removed")
set(torva_man_scale-sim "simulated scale on a pseudo-terminal or TCP")
set(torva_man_reader-sim "simulated code reader on a pseudo-terminal or TCP")
set(torva_man_plc-sim "simulated PLC tag server (Modbus TCP)")
set(torva_man_aplipack-sim "simulated Aplipack conveyor (TCP server)")
set(torva_man_conveyor-client-sim "simulated Torfresma or WR conveyor (TCP client)")
set(torva_man_integration-sim "simulated livestock integration service")
set(torva_man_torva-demo "the demo plant's station against simulated devices")
set(torva_man_torva-soak "production stations under load and faults")
set(torva_man_torva-soak-memory "one station's cycle over a long shift, its memory measured")

find_program(TORVA_HELP2MAN help2man)
if(NOT TORVA_HELP2MAN)
  message(WARNING "help2man is missing: the packages get no manual pages")
  return()
endif()

set(torva_man_src ${CMAKE_CURRENT_LIST_DIR})
set(torva_man_out ${CMAKE_BINARY_DIR}/packaging/man)
file(MAKE_DIRECTORY ${torva_man_out})
# Found by name on this PATH, so each page names the program as a user types it.
set(torva_man_path "${CMAKE_BINARY_DIR}/bin:${PROJECT_SOURCE_DIR}/packaging:/usr/bin:/bin")
set(torva_man_pages)

# torva_man_page(PROGRAM COMPONENT DEPENDS...): PROGRAM.1.gz into the component's package.
function(torva_man_page program component)
  if(NOT DEFINED torva_man_${program})
    message(FATAL_ERROR "${program} has no NAME line in packaging/man/ManPages.cmake")
  endif()
  set(page ${torva_man_out}/${program}.1)
  set(includes --include=${torva_man_src}/common.h2m)
  set(depends ${torva_man_src}/common.h2m ${ARGN})
  if(EXISTS ${torva_man_src}/${program}.h2m)
    list(APPEND includes --include=${torva_man_src}/${program}.h2m)
    list(APPEND depends ${torva_man_src}/${program}.h2m)
  endif()
  set(epoch)
  if(TORVA_RELEASE_EPOCH)
    set(epoch SOURCE_DATE_EPOCH=${TORVA_RELEASE_EPOCH})
  endif()
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E env PATH=${torva_man_path} QT_QPA_PLATFORM=offscreen
            LC_ALL=C.UTF-8 ${epoch}
            ${TORVA_HELP2MAN} --no-info --locale=C.UTF-8 --section=1 --source=Torva
            "--manual=Torva production control" "--name=${torva_man_${program}}"
            ${includes} --output=${page} ${program}
    COMMAND gzip -9nf ${page}
    DEPENDS ${depends}
    COMMENT "Manual page of ${program}" VERBATIM)
  install(FILES ${page}.gz DESTINATION share/man/man1 COMPONENT ${component})
  set(torva_man_pages ${torva_man_pages} ${page}.gz PARENT_SCOPE)
endfunction()

foreach(p ${torva_runtime_programs})
  if(TARGET ${p})
    torva_man_page(${p} runtime ${p})
  endif()
endforeach()
foreach(p ${torva_tool_programs})
  if(TARGET ${p})
    torva_man_page(${p} tools ${p})
  endif()
endforeach()
# Its --version is that of the torva-dbinit it runs.
torva_man_page(torva-backup runtime ${PROJECT_SOURCE_DIR}/packaging/torva-backup torva-dbinit)
add_custom_target(torva_man_pages ALL DEPENDS ${torva_man_pages})
