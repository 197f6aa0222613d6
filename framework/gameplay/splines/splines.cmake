target_sources(cellbreak_framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DirectionVector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Spline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LineFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SplineDrawer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SplinePlacer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PatternMovement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pattern.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PatternDrawer.cpp)
