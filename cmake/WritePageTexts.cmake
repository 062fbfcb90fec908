# Writes the browser page's texts from the game's text table in force: cmake -DPROGRAM=tolvane
# -DOUT=web/page-texts.json -P WritePageTexts.cmake. A test checks the committed file against it.
execute_process(COMMAND "${PROGRAM}" --print-page-texts
  OUTPUT_VARIABLE texts RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --print-page-texts failed: ${result}")
endif()
file(WRITE "${OUT}" "${texts}")
