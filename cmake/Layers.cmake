# One include root per layer: a folder in the build tree with a single link, named like the
# source folder it points to. Headers are included as "folder/file.hpp", so a library sees exactly
# the folders whose roots it has: its own, and those of the libraries it links.

set(TOLVANE_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layer_roots)

# tolvane_layer_include_root(TARGET FOLDER): TARGET and whoever links it see src/FOLDER.
function(tolvane_layer_include_root target folder)
  set(root ${TOLVANE_LAYER_ROOTS}/${folder})
  file(MAKE_DIRECTORY ${root})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# tolvane_game_layer(TARGET FOLDER BELOW...): a static library of src/FOLDER's sources that links
# (and so may include) only the libraries BELOW.
function(tolvane_game_layer target folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  add_library(${target} STATIC ${sources})
  tolvane_layer_include_root(${target} ${folder})
  target_link_libraries(${target} PUBLIC ${ARGN})
endfunction()
