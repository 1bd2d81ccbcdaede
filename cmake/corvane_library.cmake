# corvane_library(<target> [EXCLUDE <regex>...] [DEPS <targets>...])
#
# One static library per subsystem, made of every .cpp below the calling
# folder. Sources are globbed so that adding a file needs no list edit;
# EXCLUDE drops subfolders that belong to another subsystem.
# maybe-uninitialized, restrict and use-after-free stay warnings: GCC 12
# raises them falsely in optimised builds (through boost::optional and
# std::string, and on two handles of one counted object released one after
# the other, where it cannot see that the first leaves a count). Clang knows
# none of the names, and an unknown warning option is itself an error there.
set(CORVANE_WARNINGS -Wall -Wextra -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND CORVANE_WARNINGS -Wno-error=maybe-uninitialized -Wno-error=restrict
       -Wno-error=use-after-free)
endif()

function(corvane_library target)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    # Headers only so far.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  if(CORVANE_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${CORVANE_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# corvane_test(<target> <folder under tests/> DEPS <targets>...
#              [LABELS <labels>...] [EXCLUDE <regex>...] [ENVIRONMENT <VAR=value>...]
#              [ONE_BY_ONE])
#
# One GoogleTest executable per subsystem, from every .cpp in its test folder
# (and the shared helpers under tests/support). Its main (tests/test_main.cpp)
# sets the environment: TZ=UTC, SDL's dummy drivers, HOME and XDG_DATA_HOME
# inside the build tree, CORVANE_SOURCE_DIR and CORVANE_BUILD_DIR.
# With CORVANE_UNITY_TESTS its sources compile in batches, unless
# ONE_BY_ONE: files whose helpers share names with their neighbours'.
function(corvane_test target folder)
  cmake_parse_arguments(ARG "ONE_BY_ONE" "" "DEPS;LABELS;EXCLUDE;ENVIRONMENT" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  if(CORVANE_UNITY_TESTS AND NOT ARG_ONE_BY_ONE)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
  target_compile_options(${target} PRIVATE ${CORVANE_WARNINGS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} corvane_test_main GTest::gmock)
  # Only given properties: an empty value would shift the pairs.
  set(properties "")
  foreach(property LABELS ENVIRONMENT)
    if(ARG_${property})
      list(APPEND properties ${property} "${ARG_${property}}")
    endif()
  endforeach()
  corvane_add_gtest(${target} ${properties})
endfunction()

# corvane_add_gtest(<target> [<property> <value>]...)
#
# Registers a GoogleTest executable with CTest: one test per GoogleTest test,
# each in a process of its own; or, with CORVANE_WHOLE_TEST_PROGRAMS, the
# program as one test that runs all its tests in one process in a shuffled
# order (the seed is in its output), which shows a test that passes only
# alone or only after another. Each run goes through tests/run_test_program.sh,
# which names a program that passed its tests and failed as it ended.
function(corvane_add_gtest target)
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/run_test_program.sh)
  if(CORVANE_WHOLE_TEST_PROGRAMS)
    add_test(NAME ${target} COMMAND ${target} --gtest_shuffle)
    if(ARGN)
      set_tests_properties(${target} PROPERTIES ${ARGN})
    endif()
  elseif(ARGN)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${ARGN})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
