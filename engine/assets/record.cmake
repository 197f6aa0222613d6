target_sources(cellbreak_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/RecordSerializer.cpp)
