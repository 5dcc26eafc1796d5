# CTest entries for the GoogleTest programs. A program is started once per shard, not once per test:
# GoogleTest's sharding (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX) splits its tests between the entries
# `<program>/<i>of<n>`, so a large sanitizer binary starts a few times instead of hundreds. A failure
# still names the test: GoogleTest reports "[  FAILED  ] Suite.Test" with its output, which
# `ctest --output-on-failure` shows.
#
# With OXBEAM_TEST_LABEL set (the ThreadSanitizer build), a program runs only the tests that carry the
# label (tests/support/testlabels.h), started with --label=<label>; its entries carry the label too.

set(OXBEAM_TESTS_PER_SHARD 50)
set(OXBEAM_MAX_SHARDS 6)

# oxbeam_test_label_found(<var> <sources...>): whether a source gives OXBEAM_TEST_LABEL's label.
function(oxbeam_test_label_found var)
  set(found FALSE)
  foreach(source ${ARGN})
    file(STRINGS ${source} lines REGEX "OXBEAM_TEST_LABEL\\(${OXBEAM_TEST_LABEL},")
    if(lines)
      set(found TRUE)
    endif()
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# oxbeam_add_gtest(<target> SOURCES <sources...> [RUNNER <command...>] [LABELS <labels...>]
#                  [PROPERTIES <properties...>]): the entries of one test program; RUNNER comes before
# the program (an Xvfb server for the X11 tests); LABELS and PROPERTIES go on every entry.
function(oxbeam_add_gtest target)
  cmake_parse_arguments(arg "" "" "SOURCES;RUNNER;LABELS;PROPERTIES" ${ARGN})
  # What runs: every test, or in a build of one label's tests those that carry it (counted by the
  # label's lines, each a suite or a test).
  if(OXBEAM_TEST_LABEL)
    set(pattern "OXBEAM_TEST_LABEL\\(${OXBEAM_TEST_LABEL},")
  else()
    set(pattern "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
  endif()
  set(tests 0)
  foreach(source ${arg_SOURCES})
    file(STRINGS ${source} lines REGEX "${pattern}")
    list(LENGTH lines count)
    math(EXPR tests "${tests} + ${count}")
  endforeach()
  if(OXBEAM_TEST_LABEL)
    math(EXPR tests "${tests} * ${OXBEAM_TESTS_PER_SHARD} / 4")
  endif()
  math(EXPR shards "(${tests} + ${OXBEAM_TESTS_PER_SHARD} - 1) / ${OXBEAM_TESTS_PER_SHARD}")
  if(shards LESS 1)
    set(shards 1)
  elseif(shards GREATER OXBEAM_MAX_SHARDS)
    set(shards ${OXBEAM_MAX_SHARDS})
  endif()
  set(arguments)
  set(labels ${arg_LABELS})
  if(OXBEAM_TEST_LABEL)
    set(arguments --label=${OXBEAM_TEST_LABEL})
    list(APPEND labels ${OXBEAM_TEST_LABEL})
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(name ${target}/${number}of${shards})
    add_test(NAME ${name} COMMAND ${arg_RUNNER} $<TARGET_FILE:${target}> ${arguments})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}"
      TIMEOUT 600 ${arg_PROPERTIES})
    if(labels)
      set_property(TEST ${name} APPEND PROPERTY LABELS ${labels})
    endif()
  endforeach()
endfunction()

# oxbeam_test_program(<target> SOURCES <sources...> [RUNNER ...] [LABELS ...] [PROPERTIES ...]): one
# GoogleTest program of the sources, linking the shared library, with its CTest entries. In a build
# of one label's tests, only when a source gives that label.
function(oxbeam_test_program target)
  cmake_parse_arguments(arg "" "" "SOURCES;RUNNER;LABELS;PROPERTIES" ${ARGN})
  if(OXBEAM_TEST_LABEL)
    oxbeam_test_label_found(labelled ${arg_SOURCES})
    if(NOT labelled)
      return()
    endif()
  endif()
  add_executable(${target} ${arg_SOURCES} $<TARGET_OBJECTS:oxbeam_testmain>)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE oxbeam GTest::gtest GTest::gmock)
  oxbeam_precompiled(${target} TESTS)
  oxbeam_add_gtest(${target} SOURCES ${arg_SOURCES} RUNNER ${arg_RUNNER} LABELS ${arg_LABELS}
    PROPERTIES ${arg_PROPERTIES})
endfunction()
