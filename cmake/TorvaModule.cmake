# Helpers shared by every folder's CMakeLists.

# torva_module(<target> SOURCES ... [DEPS ...])
# A static, position-independent module of the library. Tests link modules directly, so a
# module under construction elsewhere never blocks another module's tests.
# Without SOURCES, every .cpp of the folder (and .qrc) is taken.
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
  set_property(GLOBAL APPEND PROPERTY TORVA_LIBRARY_MODULES ${target})
endfunction()

# torva_test(<name> SOURCES ... [LIBS ...] [DATABASE])
# One Qt Test program. With DATABASE it is registered twice, as <name>.sqlite and
# <name>.postgres; the test support library reads TORVA_TEST_BACKEND to pick the backend.
function(torva_test name)
  cmake_parse_arguments(T "DATABASE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test torva_testsupport ${T_LIBS})
  set(env "QT_QPA_PLATFORM=offscreen")
  if(T_DATABASE)
    foreach(backend sqlite postgres)
      add_test(NAME ${name}.${backend} COMMAND ${name})
      set_tests_properties(${name}.${backend} PROPERTIES
        ENVIRONMENT "${env};TORVA_TEST_BACKEND=${backend}" TIMEOUT 600)
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  endif()
endfunction()
