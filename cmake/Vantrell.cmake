# Helpers shared by every folder's CMakeLists: one target per folder, sources globbed.

set(VANTRELL_INCLUDES ${PROJECT_SOURCE_DIR}/platform/include ${PROJECT_SOURCE_DIR}/platform)

# Adds each listed folder that has a CMakeLists.txt.
function(vantrell_add_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# vantrell_library(NAME [DELIVERABLE] [DIRS d...] [DEPS t...]): a static library of the .cpp
# files in this folder (and the listed subfolders). A platform library sees the platform's own
# headers and hands on only the API headers; a DELIVERABLE (a folder of VANTSHEL, VANTHOOK or
# INSTALL) sees the API headers and its own program's folders, nothing of the platform inside.
function(vantrell_library name)
  cmake_parse_arguments(A "DELIVERABLE" "" "DIRS;DEPS" ${ARGN})
  file(GLOB src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(d ${A_DIRS})
    file(GLOB more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND src ${more})
  endforeach()
  add_library(${name} STATIC ${src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/platform/include)
  if(A_DELIVERABLE)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  else()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/platform)
  endif()
  target_link_libraries(${name} PUBLIC ${A_DEPS} Threads::Threads)
endfunction()

# vantrell_unit_test(NAME [DEPS t...]): one GoogleTest executable of this folder's .cpp files.
function(vantrell_unit_test name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${src})
  target_include_directories(${name} PRIVATE ${VANTRELL_INCLUDES} ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endfunction()

# vantrell_benchmark(NAME [DEPS t...]): one Google Benchmark executable of this folder's files.
function(vantrell_benchmark name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${src})
  target_include_directories(${name} PRIVATE ${VANTRELL_INCLUDES} ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
