# Shared helpers for the area libraries and their tests.

# velmora_library(NAME SOURCES ... [DEPS ...]) — one static library per area, headers under src/.
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# velmora_test(NAME SOURCES ... [DEPS ...] [LABELS ...]) — one GoogleTest executable, each test its own CTest entry.
function(velmora_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VELMORA_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)  # test_support/report_text.hpp
  include(GoogleTest)
  gtest_discover_tests(${name} PROPERTIES LABELS "${ARG_LABELS}" DISCOVERY_TIMEOUT 60)
endfunction()
