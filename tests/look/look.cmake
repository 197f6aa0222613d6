# Look tests: the shipped game's screens drawn by the GL back-end and compared with golden images.
# Under a virtual X server where xvfb-run is installed (Mesa's software GL either way; SDL's EGL
# off-screen driver without it); they skip where no GL 3.3 context can be had.
add_executable(look_tests ${CMAKE_CURRENT_LIST_DIR}/LookTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ImageComparison.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../support/HeadlessFixture.cpp ${CMAKE_CURRENT_LIST_DIR}/../support/ShippedGameFixture.cpp)
target_include_directories(look_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
cellbreak_link_all(look_tests)
target_link_libraries(look_tests PRIVATE cellbreak_platform cellbreak_render_gl GTest::gtest GTest::gtest_main PkgConfig::STB)
target_compile_definitions(look_tests PRIVATE
  CELLBREAK_TEST_ASSETS="${CMAKE_SOURCE_DIR}/assets"
  CELLBREAK_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/../data"
  CELLBREAK_LOOK_GOLDENS="${CMAKE_CURRENT_LIST_DIR}/golden"
  CELLBREAK_LOOK_OUTPUT="${CMAKE_CURRENT_BINARY_DIR}/look-output")

find_program(CELLBREAK_XVFB_RUN xvfb-run)
# One entry per test of LookTest.cpp, each in its own process.
foreach(look StartScreen SettingsPopUp LevelInPlayWithAConeAndAFlock LevelComplete)
  if(CELLBREAK_XVFB_RUN)
    add_test(NAME LookTest.${look} COMMAND ${CELLBREAK_XVFB_RUN} -a -s "-screen 0 1080x1920x24"
             $<TARGET_FILE:look_tests> --gtest_filter=LookTest.${look})
  else()
    add_test(NAME LookTest.${look} COMMAND look_tests --gtest_filter=LookTest.${look})
  endif()
  set_tests_properties(LookTest.${look} PROPERTIES TIMEOUT 180 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()
