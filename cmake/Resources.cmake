# vantrell_resources(TARGET RCFILE [SYMBOL name]): compiles a resource script with vrc at build
# time and adds the generated source, which defines `const session::ResourceTable <name>`
# (default: <TARGET>_resources), to TARGET. A mistake in the script, a header it includes or an
# image it names fails the build with "file:line: message".
function(vantrell_resources target rcfile)
  cmake_parse_arguments(A "" "SYMBOL" "" ${ARGN})
  if(NOT A_SYMBOL)
    string(MAKE_C_IDENTIFIER "${target}_resources" A_SYMBOL)
  endif()
  get_filename_component(rc_path "${rcfile}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(rc_name "${rc_path}" NAME_WE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_${rc_name}_rc.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND vrc "${rc_path}" -o "${out}" --symbol ${A_SYMBOL} -I "${PROJECT_SOURCE_DIR}" -I "${PROJECT_SOURCE_DIR}/platform/include"
            --depfile "${out}.d"
    DEPENDS vrc "${rc_path}"
    DEPFILE "${out}.d"
    COMMENT "Compiling resources ${rcfile}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
  target_include_directories(${target} PRIVATE ${VANTRELL_INCLUDES})
endfunction()
