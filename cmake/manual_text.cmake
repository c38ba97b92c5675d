# Formats the manual page as plain text, for a zip whose user has no man:
#   cmake -DGROFF=... -DPAGE=zephrin.1 -DOUT=MANUAL.TXT -DNEWLINE=LF|CRLF -P manual_text.cmake
# ASCII only, without the overstrikes that a terminal would show as bold,
# 78 columns, and no word broken at a hyphen: TYPE, EDIT and Notepad show
# it as it is.
execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou -rLL=78n -rHY=0 ${PAGE}
    OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "groff could not format ${PAGE}: ${errors}")
endif()
if(NEWLINE STREQUAL "CRLF")
    string(REPLACE "\n" "\r\n" text "${text}")
endif()
file(WRITE ${OUT} "${text}")
