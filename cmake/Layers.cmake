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
  tolvane_layer_folders(${target} ${folder} ${ARGN})
endfunction()

# tolvane_layer_folders(TARGET FOLDER BELOW...): records that FOLDER may include itself and every
# folder its lower libraries may, for the layer check below.
function(tolvane_layer_folders target folder)
  set(allowed ${folder})
  foreach(below IN LISTS ARGN)
    get_property(more GLOBAL PROPERTY TOLVANE_LAYER_ALLOWED_${below})
    list(APPEND allowed ${more})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY TOLVANE_LAYER_ALLOWED_${target} "${allowed}")
  string(REPLACE ";" "|" joined "${allowed}")
  set_property(GLOBAL APPEND PROPERTY TOLVANE_LAYER_RULES "${folder}=${joined}")
endfunction()

# The layer check: every header and source of every folder, read as text, against the folders it
# may include. The compiler sees a header only through the sources that include it, so a header
# that no source of its own library includes escapes the include roots; this scan does not. It
# runs with every build (a few hundred small files) and stops it on an upward or sideways include.
function(tolvane_layer_rules out)
  get_property(rules GLOBAL PROPERTY TOLVANE_LAYER_RULES)
  string(REPLACE ";" "," rules "${rules}")
  string(REPLACE "=" ":" rules "${rules}")
  set(${out} "${rules}" PARENT_SCOPE)
endfunction()

function(tolvane_add_layer_check)
  tolvane_layer_rules(rules)
  add_custom_target(tolvane_layer_check ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${CMAKE_SOURCE_DIR}/src "-DRULES=${rules}"
            -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking that each game folder includes only itself and the layers below it"
    VERBATIM)
endfunction()

# The game's folders, one library each, lowest first: each links only the layers below it
# (docs/GAME.md). The desktop and the browser build make the same ones.
function(tolvane_game_layers)
  tolvane_game_layer(tolvane_base base tolvane_platform)
  target_compile_definitions(tolvane_base PUBLIC TOLVANE_PLATFORM_${TOLVANE_PLATFORM})
  tolvane_game_layer(tolvane_progress progress tolvane_base)
  tolvane_game_layer(tolvane_social social tolvane_progress)
  tolvane_game_layer(tolvane_monetization monetization tolvane_progress)
  tolvane_game_layer(tolvane_match match tolvane_social tolvane_monetization)
  tolvane_game_layer(tolvane_presentation presentation tolvane_match)
  tolvane_game_layer(tolvane_menu menu tolvane_presentation)
  tolvane_game_layer(tolvane_scenery scenery tolvane_presentation)
  tolvane_game_layer(tolvane_content content tolvane_menu tolvane_scenery)
endfunction()
