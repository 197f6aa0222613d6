target_sources(cellbreak_framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CoreEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopUpBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopUpSounds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemBackRelay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UIAnimState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UIAnimator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UIEvents.cpp)
