target_sources(cellbreak_framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TouchArea.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OffsetTracker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VirtualJoystick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OffsetControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PXInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CanvasPositioningExtensions.cpp)
