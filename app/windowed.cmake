# The windowed run needs the SDL window and the OpenGL renderer; headless programs link neither.
if(TARGET cellbreak)
  target_link_libraries(cellbreak PRIVATE cellbreak_platform cellbreak_render_gl)
endif()
