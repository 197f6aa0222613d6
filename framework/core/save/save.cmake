target_sources(cellbreak_framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Base64.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BucketBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Gzip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyBucketDict.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectSaveDataInterface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SaveDataManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Utf8Codec.cpp)
target_link_libraries(cellbreak_framework PUBLIC ZLIB::ZLIB)
