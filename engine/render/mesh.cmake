target_sources(cellbreak_engine PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/LineRenderer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Material.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Mesh.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/MeshBuilder.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/MeshFilter.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/MeshLibrary.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/MeshRenderer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ParticleSystem.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/PrimitiveMeshes.cpp)
