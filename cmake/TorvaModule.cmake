# Helpers shared by every folder's CMakeLists.

# torva_module(<target> SOURCES ... [DEPS ...])
# A static, position-independent module of the library. Tests link modules directly, so a
# module under construction elsewhere never blocks another module's tests.
# Without SOURCES, every .cpp of the folder (and .qrc) is taken.
# A shared library of its own (the tag client) is no module: it uses add_library(SHARED) and
# torva_export_only (TorvaExports.cmake) with its own export list.
function(torva_module target)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT M_SOURCES)
    file(GLOB M_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  endif()
  add_library(${target} STATIC ${M_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_link_libraries(${target} PUBLIC ${M_DEPS})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # Nothing of a module is part of the library's surface; the exports say so themselves.
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden
                        C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  set_property(GLOBAL APPEND PROPERTY TORVA_LIBRARY_MODULES ${target})
endfunction()

# torva_test(<name> SOURCES ... [LIBS ...] [DATABASE] [CLOCK])
# One Qt Test program. With DATABASE it is registered twice, as <name>.sqlite and
# <name>.postgres; the test support library reads TORVA_TEST_BACKEND to pick the backend.
# CLOCK: the program reads a clock (the server's time, a day, a midnight); CI runs it once more
# started a minute before a new year's midnight (label "clock").
function(torva_test name)
  cmake_parse_arguments(T "DATABASE;CLOCK" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test torva_testsupport ${T_LIBS})
  set(env "QT_QPA_PLATFORM=offscreen")
  if(T_DATABASE)
    foreach(backend sqlite postgres)
      add_test(NAME ${name}.${backend} COMMAND ${name})
      set_tests_properties(${name}.${backend} PROPERTIES
        ENVIRONMENT "${env};TORVA_TEST_BACKEND=${backend}" TIMEOUT 600)
      # Without a server the test program skips: CTest must list it as not run, not passed.
      if(backend STREQUAL "postgres")
        set_tests_properties(${name}.${backend} PROPERTIES
          SKIP_REGULAR_EXPRESSION "TORVA_TEST_PG is not set")
      endif()
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  endif()
  if(T_CLOCK)
    if(T_DATABASE)
      set_tests_properties(${name}.sqlite ${name}.postgres PROPERTIES LABELS clock)
    else()
      set_tests_properties(${name} PROPERTIES LABELS clock)
    endif()
  endif()
endfunction()
