target_sources(cellbreak_framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationQuitting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseBehaviour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoutineRunner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TypeName.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebImageLoader.cpp)
