# Build helpers shared by every folder.
#
#   zeph_library(<name> [DEPS targets...] [PRIVATE_DEPS targets...])
#       One library per folder, made of every .cpp below the folder: static, or
#       shared with ZEPH_SHARED_LIBS (a folder that makes its library itself uses
#       ${ZEPH_LIBRARY_KIND} in add_library the same way).
#       Headers sit beside the sources and are included by their path within
#       their band ("core/base/HashedString.h" is
#       framework/core/base/HashedString.h). Creates zeph_<name> and the alias zeph::<name>.
#
#   zeph_test(<folder> [DEPS targets...])
#       One GoogleTest program per folder of tests/, every .cpp in it,
#       each test case registered with CTest.
#
#   zeph_benchmark(<name> SOURCES files... [DEPS targets...])
#       One Google Benchmark program; a short smoke run is registered with
#       CTest (label "bench") so a broken benchmark fails the test run.
#
#   zeph_link_program(<target> targets...)
#       Links a program (the game, a test, a benchmark) with the given
#       libraries, every one of our own libraries among them and their
#       dependencies whole: a class that registers itself by name
#       (ZEPH_REGISTER_TYPE in its .cpp) is in every program that links its
#       library, although no code refers to it.

add_library(zeph_build_flags INTERFACE)
target_compile_options(zeph_build_flags INTERFACE -Wall -Wextra -Wpedantic)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 at -O3 (the Release build) warns of overlapping copies inside std::string's own
  # insert and replace, which cannot overlap (a known false warning of GCC 12, gone in GCC 13).
  target_compile_options(zeph_build_flags INTERFACE $<$<CONFIG:Release>:-Wno-restrict>)
endif()
if(ZEPH_WERROR)
  target_compile_options(zeph_build_flags INTERFACE -Werror)
endif()
if(ZEPH_SANITIZE)
  target_compile_options(zeph_build_flags INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zeph_build_flags INTERFACE -fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang's function-type check misreads the resume and destroy calls of coroutine frames.
    target_compile_options(zeph_build_flags INTERFACE -fno-sanitize=function)
  endif()
endif()
if(ZEPH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZEPH_FUZZ needs clang (libFuzzer)")
  endif()
  # Coverage for the fuzzer in every library; the fuzz targets link libFuzzer's main.
  target_compile_options(zeph_build_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()

function(zeph_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(screens ${CMAKE_CURRENT_SOURCE_DIR}/ui)
  if(EXISTS ${screens}/CMakeLists.txt)
    list(FILTER sources EXCLUDE REGEX "^${screens}/")
  endif()
  add_library(zeph_${name} ${ZEPH_LIBRARY_KIND} ${sources})
  target_include_directories(zeph_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(zeph_${name} PUBLIC ${ARG_DEPS} zeph_build_flags PRIVATE ${ARG_PRIVATE_DEPS})
  add_library(zeph::${name} ALIAS zeph_${name})
  if(EXISTS ${screens}/CMakeLists.txt)
    add_subdirectory(${screens})
  endif()
endfunction()

# The libraries an item links, looking through aliases.
function(zeph_linked_items item out)
  set(links)
  if(TARGET ${item})
    get_target_property(real ${item} ALIASED_TARGET)
    if(NOT real)
      set(real ${item})
    endif()
    get_target_property(kind ${real} TYPE)
    if(kind STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${real} INTERFACE_LINK_LIBRARIES)
    elseif(kind STREQUAL "STATIC_LIBRARY" OR kind STREQUAL "SHARED_LIBRARY")
      get_target_property(links ${real} LINK_LIBRARIES)
    endif()
  endif()
  if(NOT links)
    set(links)
  endif()
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# Depth-first walk: appends each of our own static libraries (zeph_*) after
# everything it links, looking through interface libraries.
function(zeph_visit_own_libraries item)
  set(real ${item})
  if(TARGET ${item})
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(real ${aliased})
    endif()
  endif()
  get_property(visited GLOBAL PROPERTY ZEPH_VISITED)
  if(real IN_LIST visited)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY ZEPH_VISITED ${real})
  zeph_linked_items(${real} links)
  foreach(link IN LISTS links)
    zeph_visit_own_libraries(${link})
  endforeach()
  if(TARGET ${real} AND real MATCHES "^zeph_")
    get_target_property(kind ${real} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY" OR kind STREQUAL "SHARED_LIBRARY")
      set_property(GLOBAL APPEND PROPERTY ZEPH_VISIT_ORDER ${real})
    endif()
  endif()
endfunction()

# Our own static libraries among the given items and everything they link,
# each before the libraries it links (the order a static link needs).
function(zeph_collect_own_libraries out)
  set_property(GLOBAL PROPERTY ZEPH_VISITED)
  set_property(GLOBAL PROPERTY ZEPH_VISIT_ORDER)
  foreach(item IN LISTS ARGN)
    zeph_visit_own_libraries(${item})
  endforeach()
  get_property(order GLOBAL PROPERTY ZEPH_VISIT_ORDER)
  list(REVERSE order)
  set(${out} ${order} PARENT_SCOPE)
endfunction()

function(zeph_link_program target)
  zeph_collect_own_libraries(own ${ARGN})
  foreach(item IN LISTS ARGN)
    zeph_collect_own_libraries(self ${item})
    if(NOT self)
      target_link_libraries(${target} PRIVATE ${item})
    endif()
  endforeach()
  foreach(library IN LISTS own)
    get_target_property(kind ${library} TYPE)
    if(kind STREQUAL "SHARED_LIBRARY")
      # A shared library is loaded whole; it only must not be dropped as unneeded.
      target_link_libraries(${target} PRIVATE ${library})
    else()
      target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
      # The same library reached through another library's plain link is linked whole too.
      set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${library} WHOLE_ARCHIVE)
    endif()
  endforeach()
  if(ZEPH_SHARED_LIBS)
    target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
  endif()
endfunction()

function(zeph_test folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target zeph_tests_${folder})
  add_executable(${target} ${sources})
  zeph_link_program(${target} ${ARG_DEPS} GTest::gmock GTest::gtest_main zeph_build_flags)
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
  zeph_link_program(${target} ${ARG_DEPS} benchmark::benchmark zeph_build_flags)
  target_compile_definitions(${target} PRIVATE ZEPH_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(ZEPH_BUILD_TESTS AND NOT ZEPH_SANITIZE)
    add_test(NAME bench.${name}
             COMMAND ${target} --benchmark_min_time=0.01 --benchmark_repetitions=1)
    set_tests_properties(bench.${name} PROPERTIES LABELS bench
      ENVIRONMENT "ZEPH_RESOURCES_DIR=${PROJECT_SOURCE_DIR}/data/Resources")
  endif()
endfunction()

#   zeph_add_subfolders([FIRST subfolders...])
#       Adds every subfolder of the calling folder that has a CMakeLists.txt, in name order
#       after the FIRST ones.
function(zeph_add_subfolders)
  cmake_parse_arguments(ARG "" "" "FIRST" ${ARGN})
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  list(REMOVE_ITEM children ${ARG_FIRST})
  foreach(child IN LISTS ARG_FIRST children)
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
