target_sources(cellbreak_framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SoundToggleWidget.cpp)
