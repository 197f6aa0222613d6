# The windowed smoke test runs the game under a virtual X server and checks its screenshot. It
# skips itself where xvfb-run is missing, so machines without it still pass.
if(TARGET cellbreak)
  add_executable(window_tests ${CMAKE_CURRENT_LIST_DIR}/WindowedSmokeTest.cpp)
  target_link_libraries(window_tests PRIVATE GTest::gtest GTest::gtest_main PkgConfig::STB)
  target_compile_definitions(window_tests PRIVATE
    CELLBREAK_APP="$<TARGET_FILE:cellbreak>"
    CELLBREAK_TEST_ASSETS="${CMAKE_SOURCE_DIR}/assets")
  add_dependencies(window_tests cellbreak)
  gtest_discover_tests(window_tests DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 180 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endif()
