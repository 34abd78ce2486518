# The battle core's build (combat/battlecore/, the library zeph_combat_core): its compile options and
# profile feedback.
#
#   ZEPH_BATTLE_CORE_OPTIONS
#       The core's own compile options (combat/CMakeLists.txt says why); a copy of the core
#       compiled for the profile's training takes the same ones.
#
#   zeph_use_battle_core_profile(<target>)
#       With ZEPH_PROFILE_FEEDBACK, compiles the target's files (the core's) from the profile
#       the training run leaves beside each of its objects; each object depends on the profile's
#       stamp. Call it from the folder that defines the target.
#
#   zeph_train_battle_core_profile(<core target> SOURCES files...)
#       With ZEPH_PROFILE_FEEDBACK, builds the training: an instrumented copy of the core's files
#       (zeph_combat_core_training), linked with the shell's objects (zeph_combat_shell) and the
#       given files into the training program zeph_combat_training, and the command that runs it
#       and hands its counts to the core's objects (cmake/BattleCoreTraining.cmake).
#
# How it fits together: the training program plays a few hundred seeded battles of the shipped
# data, its instrumented copy writing one counts file (.gcda) per core file. The training command
# removes the last run's counts first (a run adds to the counts it finds), then copies each
# file's counts beside the real core's object, where -fprofile-use (no directory) and ccache look
# for them, and writes a stamp holding the counts' hash. It writes a counts file or the stamp
# only when it differs, so a run that counts the same (with the address layout fixed, the counts
# depend only on the programs and the shipped data) leaves the core's objects as they are, and ccache, which hashes
# the counts file, answers an unchanged profile from its cache. The profile only guides the
# optimiser (branch layout, inlining, unrolling); it never changes what the code computes.

# With GCC two more, each measured on the core compiled from its profile (the instruction count
# of bench/README.md, skipped / bare per attack event, 1,949 / 1,640 without them): -fipa-pta,
# points-to analysis across the functions of a file, so loads through the battle's arrays and
# records are known not to alias more often (1,942 / 1,632), and a larger inlining limit for
# functions not marked inline (--param=max-inline-insns-auto=60, GCC's -O3 default being 30:
# 1,941 / 1,619; 6% more code); both together 1,932 / 1,610. Neither changes a result (no
# floating-point or instruction-set option: the binary runs on any x86-64). Clang knows neither.
# The vectoriser stays off: from the profile the core is the same with it or without it, and a
# build without the profile (clang, a failed training) still gains from its being off.
set(ZEPH_BATTLE_CORE_OPTIONS
  "$<$<NOT:$<CONFIG:Debug>>:-O3;-fno-tree-vectorize>"
  "$<$<AND:$<NOT:$<CONFIG:Debug>>,$<CXX_COMPILER_ID:GNU>>:-fipa-pta;--param=max-inline-insns-auto=60>")

# Profile feedback needs GCC (10 or later), an optimised single-configuration build without
# sanitizers or fuzzing and Ninja (the core's objects depend on a file another folder's command
# makes). The training program lives in bench/combat/training/; a build without the benchmarks
# (the game's release build, tools/play.sh) builds it from the top folder.
set(zeph_profile_supported OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 10
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"
   AND NOT ZEPH_SANITIZE AND NOT ZEPH_FUZZ
   AND CMAKE_GENERATOR STREQUAL "Ninja")
  set(zeph_profile_supported ON)
endif()
option(ZEPH_PROFILE_FEEDBACK
  "Compile the battle core from a profile of a training run made in the same build (GCC optimised builds)"
  ${zeph_profile_supported})
if(ZEPH_PROFILE_FEEDBACK AND NOT zeph_profile_supported)
  message(STATUS "ZEPH_PROFILE_FEEDBACK is off for this build: it needs GCC 10 or later, an optimised "
                 "build type without sanitizers or fuzzing and the Ninja generator")
  set(ZEPH_PROFILE_FEEDBACK OFF)
endif()
set(ZEPH_BATTLE_CORE_PROFILE_STAMP ${PROJECT_BINARY_DIR}/battle-core-profile/counts.sha256)

# GCC checks each function's source file name against the one its counts were made with. ccache
# with a base directory hands the compiler relative file names, but a compile it declines to
# cache gets the names as given, so both copies of the core are compiled through ccache without
# its base directory: the same absolute names in both, whatever ccache caches.
function(zeph_battle_core_launcher target)
  if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
    return()
  endif()
  list(GET CMAKE_CXX_COMPILER_LAUNCHER 0 launcher)
  get_filename_component(launcher ${launcher} NAME)
  if(launcher MATCHES "^ccache")
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_BASEDIR=;${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
endfunction()

function(zeph_use_battle_core_profile target)
  if(NOT ZEPH_PROFILE_FEEDBACK)
    return()
  endif()
  # Code the training never runs (rare cards and rules, a forfeit...) is compiled as without a
  # profile rather than for size (-fprofile-partial-training: the same figures, 6% more code).
  # -fprofile-correction only tolerates counts made inconsistent by threads (the training runs
  # on one); a core file no battle reaches has empty counts, never a missing file.
  target_compile_options(${target} PRIVATE -fprofile-use -fprofile-partial-training -fprofile-correction -Wno-missing-profile)
  zeph_battle_core_launcher(${target})
  get_target_property(sources ${target} SOURCES)
  set_property(SOURCE ${sources} APPEND PROPERTY OBJECT_DEPENDS ${ZEPH_BATTLE_CORE_PROFILE_STAMP})
endfunction()

function(zeph_train_battle_core_profile core)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  if(NOT ZEPH_PROFILE_FEEDBACK)
    return()
  endif()
  get_target_property(core_sources ${core} SOURCES)
  add_library(zeph_combat_core_training OBJECT ${core_sources})
  target_include_directories(zeph_combat_core_training PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(zeph_combat_core_training PUBLIC zeph::cards zeph::rules zeph::core zeph_build_flags)
  # The counts are written beside each instrumented object. The training runs on one thread, so
  # the counters need no atomic updates: GCC's default without -pthread (ccache declines to cache
  # a compile with -fprofile-update, so it is not spelt out).
  target_compile_options(zeph_combat_core_training PRIVATE ${ZEPH_BATTLE_CORE_OPTIONS} -fprofile-generate)
  zeph_battle_core_launcher(zeph_combat_core_training)

  add_executable(zeph_combat_training ${ARG_SOURCES}
    $<TARGET_OBJECTS:zeph_combat_shell> $<TARGET_OBJECTS:zeph_combat_core_training>)
  zeph_link_program(zeph_combat_training zeph::cards zeph::rules zeph::core zeph::fixtures zeph_build_flags)
  target_link_options(zeph_combat_training PRIVATE -fprofile-generate)
  target_compile_definitions(zeph_combat_training PRIVATE ZEPH_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

  set(work ${PROJECT_BINARY_DIR}/battle-core-profile)
  file(GENERATE OUTPUT ${work}/objects.cmake CONTENT
    "set(training_objects \"$<TARGET_OBJECTS:zeph_combat_core_training>\")\nset(core_objects \"$<TARGET_OBJECTS:${core}>\")\n")
  # A build that measures the core (the benchmarks) must have its profile: there a failed
  # training fails the build. Without the benchmarks (the game's release build) the core is
  # then compiled without the profile, with a warning: the results are the same either way.
  if(ZEPH_BUILD_BENCH)
    set(required ON)
  else()
    set(required OFF)
  endif()
  add_custom_command(OUTPUT ${ZEPH_BATTLE_CORE_PROFILE_STAMP}
    COMMAND ${CMAKE_COMMAND} -DTRAINER=$<TARGET_FILE:zeph_combat_training> -DOBJECTS=${work}/objects.cmake
            -DSTAMP=${ZEPH_BATTLE_CORE_PROFILE_STAMP} -DREQUIRED=${required}
            -P ${PROJECT_SOURCE_DIR}/cmake/BattleCoreTraining.cmake
    DEPENDS zeph_combat_training ${work}/objects.cmake ${PROJECT_SOURCE_DIR}/cmake/BattleCoreTraining.cmake
    COMMENT "Training the battle core's profile"
    VERBATIM)
  add_custom_target(zeph_combat_core_profile DEPENDS ${ZEPH_BATTLE_CORE_PROFILE_STAMP})
endfunction()
