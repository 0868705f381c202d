cmake_minimum_required(VERSION 3.22)
# Fails when a text of the program's source has no finished translation: lupdate reads src/ into
# a copy of the catalogue, which must then hold no unfinished message.
# Usage: cmake -DLUPDATE=<lupdate> -DSRC=<source folder> -DTS=<catalogue> -DWORK=<scratch folder>
#        -P translations.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
get_filename_component(name "${TS}" NAME)
set(copy "${WORK}/${name}")
file(COPY_FILE "${TS}" "${copy}")
execute_process(COMMAND "${LUPDATE}" -silent -locations none -extensions cpp,h "${SRC}" -ts "${copy}"
                RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${status}):\n${errors}")
endif()
if(errors)
    message(FATAL_ERROR "lupdate complained:\n${errors}")
endif()
file(READ "${copy}" catalogue)
# Each message of the copy in turn: a new text is unfinished, a text without Chinese is empty.
set(missing "")
while(TRUE)
    string(FIND "${catalogue}" "</message>" end)
    if(end EQUAL -1)
        break()
    endif()
    string(SUBSTRING "${catalogue}" 0 ${end} message)
    math(EXPR next "${end} + 10")
    string(SUBSTRING "${catalogue}" ${next} -1 catalogue)
    if(message MATCHES "<translation type=\"unfinished\"" OR message MATCHES "<translation>[ \n]*</translation>")
        string(REGEX MATCH "<source>([^<]*)</source>" unused "${message}")
        string(APPEND missing "\n  ${CMAKE_MATCH_1}")
    endif()
endwhile()
if(missing)
    message(FATAL_ERROR "texts without their Chinese in ${name} "
                        "(cmake --build build --target update_translations, then translate):${missing}")
endif()
