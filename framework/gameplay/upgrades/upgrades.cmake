target_sources(cellbreak_framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CoinPayIn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CoinWidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NumberFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OfflineEarningsPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimpleBank.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpgradeButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpgradeCatalog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpgradeData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpgradeManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WallClock.cpp)
