# The browser build: the whole game compiled by Emscripten to tolvane.js and tolvane.wasm, with the
# web backend (canvas, WebGL 2, html5 input, Web Audio) and the browser's services instead of SDL,
# SQLite, libcurl and libxml2. Included by the top CMakeLists when TOLVANE_WEB is on.
#
# The site (index.html and what it loads) goes into TOLVANE_WEB_SITE_DIR, away from the objects, so
# any static server can serve that folder as it is.

set(TOLVANE_WEB_SITE_DIR "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the browser build's site goes")

# Header-only libraries from the host, and nothing else of its include folder: the host's C headers
# must not reach the browser build.
find_path(TOLVANE_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include /usr/local/include
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(TOLVANE_GLM_DIR glm/glm.hpp PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(TOLVANE_WEB_HEADERS "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${TOLVANE_WEB_HEADERS}")
file(CREATE_LINK "${TOLVANE_NLOHMANN_DIR}/nlohmann" "${TOLVANE_WEB_HEADERS}/nlohmann" SYMBOLIC)
file(CREATE_LINK "${TOLVANE_GLM_DIR}/glm" "${TOLVANE_WEB_HEADERS}/glm" SYMBOLIC)

# Emscripten's optimiser needs the acorn module; Debian keeps its node modules outside node's path.
find_path(TOLVANE_ACORN_DIR acorn/package.json PATHS /usr/share/nodejs /usr/lib/node_modules NO_CMAKE_FIND_ROOT_PATH)
if(TOLVANE_ACORN_DIR)
  set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${TOLVANE_ACORN_DIR}")
endif()

add_compile_options(-Wall -Wextra -Wpedantic -fexceptions -Wno-deprecated-experimental-coroutine)
if(TOLVANE_WERROR)
  add_compile_options(-Werror)
endif()
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/src/platform/backend/web/compat" "${TOLVANE_WEB_HEADERS}")

# The engine: as on the desktop, less what talks to SDL, SQLite, libcurl, libxml2 or child
# processes; the GL renderer is its own library, made as on the desktop, and the browser backend
# draws with it.
file(GLOB_RECURSE TOLVANE_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER TOLVANE_PLATFORM_SOURCES EXCLUDE REGEX "/backend/(sdl|gl|web)/")
list(FILTER TOLVANE_PLATFORM_SOURCES EXCLUDE REGEX
  "/services/(sqlite_preference_store|sqlite_game_services_store|curl_http_client|curl_api_transport|curl_handles|xml_reader|url_escape)\\.cpp$")
# For trying a build while some source is half written: a regex of paths to leave out.
set(TOLVANE_WEB_SKIP "" CACHE STRING "Sources the browser build leaves out (a regex; for development)")
if(TOLVANE_WEB_SKIP)
  list(FILTER TOLVANE_PLATFORM_SOURCES EXCLUDE REGEX "${TOLVANE_WEB_SKIP}")
endif()
add_library(tolvane_platform STATIC ${TOLVANE_PLATFORM_SOURCES})
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/GlRenderer.cmake)
tolvane_layer_include_root(tolvane_platform platform)
tolvane_layer_folders(tolvane_platform platform)
target_compile_definitions(tolvane_platform PUBLIC TOLVANE_SOURCE_ASSETS="/assets" TOLVANE_WEB_BUILD)

tolvane_gl_renderer()
file(GLOB_RECURSE TOLVANE_WEB_BACKEND_SOURCES CONFIGURE_DEPENDS src/platform/backend/web/*.cpp)
add_library(tolvane_web_backend STATIC ${TOLVANE_WEB_BACKEND_SOURCES})
target_link_libraries(tolvane_web_backend PUBLIC tolvane_gl)

# The game: the same one library per folder as on the desktop (docs/GAME.md), with the program's
# pieces both mains share.
tolvane_game_layers()
file(GLOB_RECURSE TOLVANE_APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER TOLVANE_APP_SOURCES EXCLUDE REGEX
  "/(main|window_run|game_run|desktop_services|prefs_command|services_command|quit_signal|web_main|web_probe)\\.cpp$")
if(TOLVANE_WEB_SKIP)
  list(FILTER TOLVANE_APP_SOURCES EXCLUDE REGEX "${TOLVANE_WEB_SKIP}")
endif()
add_library(tolvane_game STATIC ${TOLVANE_APP_SOURCES})
tolvane_layer_include_root(tolvane_game app)
target_link_libraries(tolvane_game PUBLIC tolvane_content tolvane_web_backend)
tolvane_layer_folders(tolvane_game app tolvane_content)
tolvane_add_layer_check()

add_executable(tolvane_web src/app/web_main.cpp src/app/web_probe.cpp)
target_link_libraries(tolvane_web PRIVATE tolvane_game)
set_target_properties(tolvane_web PROPERTIES
  OUTPUT_NAME tolvane
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/program")
target_link_options(tolvane_web PRIVATE
  -fexceptions
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sTOTAL_STACK=1048576
  "-sEXPORTED_FUNCTIONS=['_main','_tolvane_probe','_tolvane_page_state']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString']"
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  ${TOLVANE_WEB_LINK_OPTIONS})
set_property(TARGET tolvane_web APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/assets/XML/conquistas.xml")

# The site: the page, the program under hashed names, the icons, the service worker and the
# compressed copies (cmake/FinishSite.cmake), made afresh on every build so edits show at once.
# The icons come from a desktop tool (the release preset's tolvane-app-icons): the game's own
# picture code, run at build time.
set(TOLVANE_APP_ICONS "${CMAKE_SOURCE_DIR}/build/release/tolvane-app-icons" CACHE FILEPATH
  "The desktop tool that draws the home-screen icons")
find_program(TOLVANE_BROTLI brotli REQUIRED)
find_program(TOLVANE_GZIP gzip REQUIRED)
add_custom_target(tolvane_site ALL
  COMMAND ${CMAKE_COMMAND} -DFROM=${CMAKE_SOURCE_DIR}/web -DPROGRAM=${CMAKE_BINARY_DIR}/program
          -DTO=${TOLVANE_WEB_SITE_DIR} -DICONS=${TOLVANE_APP_ICONS} -DBROTLI=${TOLVANE_BROTLI}
          -DGZIP=${TOLVANE_GZIP} -P ${CMAKE_SOURCE_DIR}/cmake/FinishSite.cmake
  VERBATIM)
add_dependencies(tolvane_site tolvane_web)
