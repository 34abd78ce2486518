# Build helpers shared by every folder.
#
#   zeph_library(<name> [DEPS targets...] [PRIVATE_DEPS targets...])
#       One static library per folder, made of every .cpp below the folder.
#       Headers sit beside the sources and are included from the project root
#       ("core/base/HashedString.h"). Creates zeph_<name> and the alias zeph::<name>.
#
#   zeph_test(<folder> [DEPS targets...])
#       One GoogleTest program per folder of tests/, every .cpp in it,
#       each test case registered with CTest.
#
#   zeph_benchmark(<name> SOURCES files... [DEPS targets...])
#       One Google Benchmark program; a short smoke run is registered with
#       CTest (label "bench") so a broken benchmark fails the test run.

add_library(zeph_build_flags INTERFACE)
target_compile_options(zeph_build_flags INTERFACE -Wall -Wextra -Wpedantic)
if(ZEPH_WERROR)
  target_compile_options(zeph_build_flags INTERFACE -Werror)
endif()
if(ZEPH_SANITIZE)
  target_compile_options(zeph_build_flags INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zeph_build_flags INTERFACE -fsanitize=address,undefined)
endif()

function(zeph_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(zeph_${name} STATIC ${sources})
  target_include_directories(zeph_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(zeph_${name} PUBLIC ${ARG_DEPS} zeph_build_flags PRIVATE ${ARG_PRIVATE_DEPS})
  add_library(zeph::${name} ALIAS zeph_${name})
endfunction()

function(zeph_test folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target zeph_tests_${folder})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main zeph_build_flags)
  target_compile_definitions(${target} PRIVATE ZEPH_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${target}
    TEST_PREFIX "${folder}."
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS "${folder}" ENVIRONMENT "ZEPH_RESOURCES_DIR=${PROJECT_SOURCE_DIR}/data/Resources")
endfunction()

function(zeph_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(target zeph_bench_${name})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark zeph_build_flags)
  target_compile_definitions(${target} PRIVATE ZEPH_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(ZEPH_BUILD_TESTS AND NOT ZEPH_SANITIZE)
    add_test(NAME bench.${name}
             COMMAND ${target} --benchmark_min_time=0.01 --benchmark_repetitions=1)
    set_tests_properties(bench.${name} PROPERTIES LABELS bench
      ENVIRONMENT "ZEPH_RESOURCES_DIR=${PROJECT_SOURCE_DIR}/data/Resources")
  endif()
endfunction()

#   zeph_add_subfolders()
#       Adds every subfolder of the calling folder that has a CMakeLists.txt, in name order.
function(zeph_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

include(GoogleTest OPTIONAL)

#   zeph_benchmarks(<area> [DEPS targets...])
#       One benchmark program per .cpp in the calling folder of bench/,
#       named zeph_bench_<area>_<file stem>.
function(zeph_benchmarks area)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(stem ${source} NAME_WE)
    zeph_benchmark(${area}_${stem} SOURCES ${source} DEPS ${ARG_DEPS})
  endforeach()
endfunction()
