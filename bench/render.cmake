# The render benchmark draws with the OpenGL back-end in a hidden SDL window.
if(TARGET bench_render)
  target_link_libraries(bench_render PRIVATE cellbreak_platform cellbreak_render_gl)
endif()
