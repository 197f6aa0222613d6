target_sources(cellbreak_framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Bootstrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CoreUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceSettingsManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NetworkSettingsManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pallix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoredValueRead.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UseStatsManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Vavivaza.cpp)
