# Runs the battle core's profile training and hands its counts to the core's objects
# (cmake/BattleCore.cmake tells the whole).
#   cmake -DTRAINER=<program> -DOBJECTS=<objects.cmake> -DSTAMP=<stamp> -P BattleCoreTraining.cmake
# OBJECTS sets training_objects and core_objects: the instrumented copy's objects and the
# core's, the same files in the same order. Each object's counts file is its name with ".o"
# replaced by ".gcda" (GCC's name when no profile directory is given).
cmake_minimum_required(VERSION 3.25)
foreach(name TRAINER OBJECTS STAMP)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "BattleCoreTraining.cmake: ${name} is not set")
  endif()
endforeach()
include(${OBJECTS})

function(counts_file object out)
  string(REGEX REPLACE "\\.o(bj)?$" ".gcda" counts "${object}")
  set(${out} ${counts} PARENT_SCOPE)
endfunction()

# The core's counts file for each of its files' names.
foreach(object IN LISTS core_objects)
  get_filename_component(name ${object} NAME)
  if(DEFINED core_counts_${name})
    message(FATAL_ERROR "two battle core files named ${name}: their counts cannot be told apart")
  endif()
  counts_file(${object} core_counts_${name})
endforeach()

# A run adds to the counts it finds: start from none.
foreach(object IN LISTS training_objects)
  counts_file(${object} counts)
  file(REMOVE ${counts})
endforeach()

# Some of the core's memos are keyed by addresses, so a run's counts differ a little with the
# address layout: the training runs with the layout fixed (setarch -R) where that works, so
# the same program counts the same and the core's objects stay as they are.
set(launch "")
find_program(setarch setarch)
if(setarch)
  execute_process(COMMAND ${setarch} -R true RESULT_VARIABLE fixed OUTPUT_QUIET ERROR_QUIET)
  if(fixed EQUAL 0)
    set(launch ${setarch} -R)
  endif()
endif()
# The counts land beside the instrumented objects, wherever the caller's environment would
# have them moved.
unset(ENV{GCOV_PREFIX})
unset(ENV{GCOV_PREFIX_STRIP})
execute_process(COMMAND ${launch} ${TRAINER} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the battle core's profile training failed (${TRAINER}: ${result})")
endif()

set(hashes "")
foreach(object IN LISTS training_objects)
  get_filename_component(name ${object} NAME)
  counts_file(${object} counts)
  if(NOT EXISTS ${counts})
    message(FATAL_ERROR "the profile training wrote no counts for ${name} (${counts})")
  endif()
  if(NOT DEFINED core_counts_${name})
    message(FATAL_ERROR "the profile training counted ${name}, which the battle core does not compile")
  endif()
  file(COPY_FILE ${counts} ${core_counts_${name}} ONLY_IF_DIFFERENT)
  file(SHA256 ${counts} hash)
  string(APPEND hashes "${hash}  ${name}\n")
endforeach()

# The stamp changes only with the counts, so the same counts leave the core's objects built.
set(previous "")
if(EXISTS ${STAMP})
  file(READ ${STAMP} previous)
endif()
if(NOT previous STREQUAL hashes)
  file(WRITE ${STAMP} "${hashes}")
endif()
