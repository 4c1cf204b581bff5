# torva_export_only(<shared library target> SYMBOLS <name>...)
# Only the named C symbols leave the shared library. Everything linked into it (our modules,
# static libraries) stays inside: a host's own symbols of the same name can neither replace
# ours nor be replaced by them. Each shared library we ship (the production library, a tag
# client) calls this with its own list.
function(torva_export_only target)
  cmake_parse_arguments(E "" "" "SYMBOLS" ${ARGN})
  if(NOT E_SYMBOLS)
    message(FATAL_ERROR "torva_export_only(${target}): no SYMBOLS given")
  endif()
  list(JOIN E_SYMBOLS ";\n    " globals)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
  file(CONFIGURE OUTPUT ${script}
       CONTENT "{\n  global:\n    ${globals};\n  local:\n    *;\n};\n")
  target_link_options(${target} PRIVATE "LINKER:--version-script=${script}"
                      "LINKER:--exclude-libs,ALL")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
  set_target_properties(${target} PROPERTIES C_VISIBILITY_PRESET hidden
                        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()
