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

# The GL back-end drawn into a hidden window (X when there is a display, SDL's EGL off-screen
# driver otherwise); its tests skip where no GL 3.3 context can be had. Under the address
# sanitizer the GL driver, loaded and unloaded at run time, leaves allocations that cannot be
# traced to a module, so leak checking is off here; the same code is leak-checked headless.
add_executable(window_gl_tests ${CMAKE_CURRENT_LIST_DIR}/GlRendererTest.cpp ${CMAKE_CURRENT_LIST_DIR}/../support/HeadlessFixture.cpp)
target_include_directories(window_gl_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
cellbreak_link_all(window_gl_tests)
target_link_libraries(window_gl_tests PRIVATE cellbreak_platform cellbreak_render_gl GTest::gtest GTest::gtest_main)
target_compile_definitions(window_gl_tests PRIVATE
  CELLBREAK_TEST_ASSETS="${CMAKE_SOURCE_DIR}/assets"
  CELLBREAK_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/../data")
gtest_discover_tests(window_gl_tests DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 120 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
