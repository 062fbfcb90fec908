# The GL renderer both window backends draw with (src/platform/backend/gl): its own library, made
# the same way by the desktop and the browser build from the folder whole. It sees the engine's
# headers and GL's and nothing of SDL or the browser: each backend hands it a way to load GL
# (GlApi::Load's getProc). The layer check holds it to that.
function(tolvane_gl_renderer)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/backend/gl/*.cpp)
  add_library(tolvane_gl STATIC ${sources})
  target_link_libraries(tolvane_gl PUBLIC tolvane_platform)
endfunction()
