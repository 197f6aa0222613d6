# What the frame draws is gathered without a GPU, inside the engine; the OpenGL back-end is a
# library of its own so that headless programs and tests link no GL.
target_sources(cellbreak_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CanvasGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CanvasGeometryShapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawListBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FontAtlas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IconCodePoints.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LineRibbon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParticleBillboards.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProceduralTextures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneLighting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShadowFit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextLayout.cpp)

file(GLOB cellbreak_render_gl_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/gl/*.cpp)
if(cellbreak_render_gl_sources)
  add_library(cellbreak_render_gl STATIC ${cellbreak_render_gl_sources})
  target_link_libraries(cellbreak_render_gl PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,cellbreak_engine>" PkgConfig::EPOXY)
endif()
