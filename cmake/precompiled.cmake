# Precompiled headers: the standard headers most sources include, and GoogleTest and GoogleMock for the
# test programs. Each set is compiled once, by a small target of its own, and every library and test
# program reuses it (the flags are the same throughout one build folder).
set(OXBEAM_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <deque> <functional> <limits> <map> <memory> <mutex> <optional> <set> <string> <string_view>
  <unordered_map> <utility> <vector>)

if(OXBEAM_PCH)
  file(WRITE ${CMAKE_BINARY_DIR}/pch/empty.cpp "// The source the precompiled headers are made beside.\n")
  add_library(oxbeam_pch OBJECT ${CMAKE_BINARY_DIR}/pch/empty.cpp)
  target_precompile_headers(oxbeam_pch PRIVATE ${OXBEAM_PCH_HEADERS})
endif()

# oxbeam_precompiled(<target> [TESTS | OWN]): the target uses the precompiled standard headers, or
# with TESTS those and GoogleTest's; OWN compiles them for this target alone (one whose flags differ).
function(oxbeam_precompiled target)
  cmake_parse_arguments(arg "TESTS;OWN" "" "" ${ARGN})
  if(NOT OXBEAM_PCH)
    return()
  endif()
  if(arg_OWN)
    target_precompile_headers(${target} PRIVATE ${OXBEAM_PCH_HEADERS})
  elseif(arg_TESTS)
    if(NOT TARGET oxbeam_test_pch)
      # A program, as the test programs are: code of programs and of libraries is compiled apart.
      file(WRITE ${CMAKE_BINARY_DIR}/pch/main.cpp "int main() { return 0; }\n")
      add_executable(oxbeam_test_pch ${CMAKE_BINARY_DIR}/pch/main.cpp)
      target_link_libraries(oxbeam_test_pch PRIVATE GTest::gtest GTest::gmock)
      target_precompile_headers(oxbeam_test_pch PRIVATE ${OXBEAM_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
    endif()
    target_precompile_headers(${target} REUSE_FROM oxbeam_test_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM oxbeam_pch)
  endif()
endfunction()
