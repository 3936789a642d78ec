# vantrell_scenario_tests(RUNNER PREFIX [OPTIONS o...]): every *.vts of the calling folder
# becomes the CTest test PREFIX.NAME, run headless through RUNNER (an executable target that
# works as `vantrell`, given the OPTIONS) in a fresh session root. Scripts and their reference screenshots (expected/) are copied to
# the build folder first, so screenshots, dumps and NAME-ACTUAL.png files land there.
function(vantrell_scenario_tests runner prefix)
  cmake_parse_arguments(A "" "" "OPTIONS" ${ARGN})
  file(GLOB scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.vts)
  file(GLOB references CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/expected/*.png)
  foreach(file ${references})
    get_filename_component(name ${file} NAME)
    configure_file(${file} ${CMAKE_CURRENT_BINARY_DIR}/expected/${name} COPYONLY)
  endforeach()
  foreach(script ${scripts})
    get_filename_component(name ${script} NAME_WE)
    configure_file(${script} ${CMAKE_CURRENT_BINARY_DIR}/${name}.vts COPYONLY)
    add_test(NAME ${prefix}.${name}
             COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/run_scenario.sh $<TARGET_FILE:${runner}>
                     ${CMAKE_CURRENT_BINARY_DIR}/roots/${name} ${CMAKE_CURRENT_BINARY_DIR}/${name}.vts
                     ${A_OPTIONS}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${prefix}.${name} PROPERTIES TIMEOUT 120)
  endforeach()
endfunction()
