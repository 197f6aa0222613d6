target_sources(cellbreak_framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LoopedLevelIndex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MultiSceneListData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneHandler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneRoot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimpleSceneListData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StageAssetMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StageDifficultyData.cpp)
