target_sources(cellbreak_framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MathHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FlockManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PairRepulsion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FlockAgent.cpp)
