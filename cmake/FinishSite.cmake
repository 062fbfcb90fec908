# Makes the browser build's site from the page's folder (FROM) and the linked program (PROGRAM,
# holding tolvane.js and tolvane.wasm) into TO, afresh each build:
# - the program under names holding a hash of their content (tolvane.<hash>.js / .wasm), which a
#   browser may keep for good; the page (index.html) names them;
# - the home-screen icons, drawn by the game's own picture code (ICONS: tolvane-app-icons);
# - index.html with the texts in force (page-texts.json) written in, and its lang;
# - sw.js with the build's id (a hash of everything it serves) and the list of what it keeps;
# - a brotli (BROTLI) and a gzip (GZIP) copy beside every file that compresses.
foreach(var FROM PROGRAM TO ICONS BROTLI GZIP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "FinishSite.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT EXISTS "${ICONS}")
  message(FATAL_ERROR "no ${ICONS}: build it first (cmake --preset release && cmake --build --preset release "
                      "--target tolvane-app-icons), as scripts/web.sh --build does")
endif()

file(REMOVE_RECURSE "${TO}")
file(MAKE_DIRECTORY "${TO}")

# The page's own files, less what is only for developers and the two templates written below.
file(GLOB_RECURSE files RELATIVE "${FROM}" "${FROM}/*")
foreach(file ${files})
  if(file MATCHES "(^|/)(README\\.md|CONTRACT\\.txt)$" OR file STREQUAL "index.html" OR file STREQUAL "sw.js")
    continue()
  endif()
  get_filename_component(dir "${TO}/${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${FROM}/${file}" "${TO}/${file}")
endforeach()

execute_process(COMMAND "${ICONS}" "${TO}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tolvane-app-icons failed (${status})")
endif()

function(hashed_copy name extension out_var)
  file(SHA256 "${PROGRAM}/${name}.${extension}" hash)
  string(SUBSTRING "${hash}" 0 16 hash)
  set(hashed "${name}.${hash}.${extension}")
  file(COPY_FILE "${PROGRAM}/${name}.${extension}" "${TO}/${hashed}")
  set(${out_var} "${hashed}" PARENT_SCOPE)
endfunction()
hashed_copy(tolvane js program_js)
hashed_copy(tolvane wasm program_wasm)

# The texts of the table in force, for the page's own messages. Without the file (an edition that
# has none) the page speaks its built-in English.
set(page_texts "null")
set(page_lang "en")
if(EXISTS "${FROM}/page-texts.json")
  file(READ "${FROM}/page-texts.json" page_texts)
  string(STRIP "${page_texts}" page_texts)
  string(JSON page_lang ERROR_VARIABLE lang_error GET "${page_texts}" lang)
  if(lang_error)
    message(FATAL_ERROR "page-texts.json has no \"lang\": ${lang_error}")
  endif()
  # Written inside a <script>: no "</" may end it early.
  string(REPLACE "</" "<\\/" page_texts "${page_texts}")
endif()

# The build's id: every served file's hash, the two templates' included.
file(GLOB_RECURSE served RELATIVE "${TO}" "${TO}/*")
list(SORT served)
set(digest "")
foreach(file ${served})
  file(SHA256 "${TO}/${file}" hash)
  string(APPEND digest "${file}=${hash}\n")
endforeach()
file(READ "${FROM}/index.html" index_template)
file(READ "${FROM}/sw.js" worker_template)
string(SHA256 build_id "${digest}${index_template}${worker_template}")
string(SUBSTRING "${build_id}" 0 16 build_id)

set(index "${index_template}")
string(REPLACE "@TOLVANE_BUILD@" "${build_id}" index "${index}")
string(REPLACE "@TOLVANE_LANG@" "${page_lang}" index "${index}")
string(REPLACE "@TOLVANE_PROGRAM_JS@" "${program_js}" index "${index}")
string(REPLACE "@TOLVANE_PROGRAM_WASM@" "${program_wasm}" index "${index}")
string(REPLACE "@TOLVANE_PAGE_TEXTS@" "${page_texts}" index "${index}")
file(WRITE "${TO}/index.html" "${index}")

# What the service worker keeps: the page and every file (the compressed copies are the server's
# business).
set(kept "\"./index.html\"")
foreach(file ${served})
  string(APPEND kept ",\n  \"./${file}\"")
endforeach()
set(worker "${worker_template}")
string(REPLACE "@TOLVANE_BUILD@" "${build_id}" worker "${worker}")
string(REPLACE "\"@TOLVANE_FILES@\"" "${kept}" worker "${worker}")
file(WRITE "${TO}/sw.js" "${worker}")

file(GLOB_RECURSE all RELATIVE "${TO}" "${TO}/*")
foreach(file ${all})
  if(NOT file MATCHES "\\.(html|js|css|json|webmanifest|wasm|svg|txt)$")
    continue()
  endif()
  execute_process(COMMAND "${BROTLI}" --force --keep --best "${TO}/${file}" RESULT_VARIABLE br_status)
  execute_process(COMMAND "${GZIP}" --force --keep --best --no-name "${TO}/${file}" RESULT_VARIABLE gz_status)
  if(NOT br_status EQUAL 0 OR NOT gz_status EQUAL 0)
    message(FATAL_ERROR "could not compress ${file}")
  endif()
endforeach()
message(STATUS "site ${TO}: build ${build_id}, ${program_wasm}")
