# Runs the battle core's profile training and hands its counts to the core's objects
# (cmake/BattleCore.cmake tells the whole).
#   cmake -DTRAINER=<program> -DOBJECTS=<objects.cmake> -DSTAMP=<stamp> -DREQUIRED=ON|OFF -P BattleCoreTraining.cmake
# OBJECTS sets training_objects and core_objects: the instrumented copy's objects and the
# core's, the same files in the same order. Each object's counts file is its name with ".o"
# replaced by ".gcda" (GCC's name when no profile directory is given). With REQUIRED a failed
# training fails the build; without it the core's counts are removed and the stamp says so, so
# the core is compiled without a profile (a warning tells why).
cmake_minimum_required(VERSION 3.25)
foreach(name TRAINER OBJECTS STAMP REQUIRED)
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

# A run adds to the counts it finds: each run starts from none.
function(remove_training_counts)
  foreach(object IN LISTS training_objects)
    counts_file(${object} counts)
    file(REMOVE ${counts})
  endforeach()
endfunction()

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
# The training plays a few hundred battles in well under a second; a run still going after
# five minutes has gone wrong. A run that fails is made once more: the program can be refused
# for a moment just after its link ("Text file busy" while a parallel job still holds it open).
foreach(attempt 1 2)
  remove_training_counts()
  execute_process(COMMAND ${launch} ${TRAINER} RESULT_VARIABLE result TIMEOUT 300)
  if(result EQUAL 0)
    break()
  endif()
  message(STATUS "the battle core's profile training failed (${result}), attempt ${attempt} of 2")
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1)
endforeach()
set(failure "")
if(NOT result EQUAL 0)
  set(failure "the battle core's profile training failed (${TRAINER}: ${result})")
endif()

set(hashes "")
if(NOT failure)
  foreach(object IN LISTS training_objects)
    get_filename_component(name ${object} NAME)
    counts_file(${object} counts)
    if(NOT EXISTS ${counts})
      set(failure "the profile training wrote no counts for ${name} (${counts})")
      break()
    endif()
    if(NOT DEFINED core_counts_${name})
      message(FATAL_ERROR "the profile training counted ${name}, which the battle core does not compile")
    endif()
    file(SHA256 ${counts} hash)
    string(APPEND hashes "${hash}  ${name}\n")
  endforeach()
endif()

if(failure AND REQUIRED)
  message(FATAL_ERROR "${failure}")
elseif(failure)
  # No counts at all rather than some: the core's files are then compiled as without a profile.
  message(WARNING "${failure}: the battle core is compiled without its profile (the same results, "
                  "a little slower)")
  foreach(object IN LISTS core_objects)
    counts_file(${object} counts)
    file(REMOVE ${counts})
  endforeach()
  set(hashes "no profile: ${failure}\n")
else()
  foreach(object IN LISTS training_objects)
    get_filename_component(name ${object} NAME)
    counts_file(${object} counts)
    file(COPY_FILE ${counts} ${core_counts_${name}} ONLY_IF_DIFFERENT)
  endforeach()
endif()

# The stamp changes only with the counts, so the same counts leave the core's objects built.
set(previous "")
if(EXISTS ${STAMP})
  file(READ ${STAMP} previous)
endif()
if(NOT previous STREQUAL hashes)
  file(WRITE ${STAMP} "${hashes}")
endif()
