target_sources(cellbreak_framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MyEscapeURL.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopUpSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsButton.cpp)
