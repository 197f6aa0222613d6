target_sources(cellbreak_framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CosmeticData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UnlockManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CosmeticManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopUpCosmeticUnlock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RewardProgressStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopUpProgressReward.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressRewardItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrizeBoxKeyCell.cpp)
# The sample scene's own pieces.
target_sources(cellbreak_framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CosmeticPreview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CosmeticSampleControls.cpp)
