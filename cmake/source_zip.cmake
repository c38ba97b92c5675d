# Zips the sources, each path under PREFIX, into OUT, replacing OUT only
# when the zip differs:
#   cmake -DSOURCE_DIR=... -DOUT=... -DGIT=... -DPERL=... -DZIP_SCRIPT=...
#         -DEPOCH=... -DPREFIX=zephrin-VERSION/ -P source_zip.cmake
# In a git work tree, the files of the last commit (git archive), so that a
# file left uncommitted or a build folder never goes with them; without git
# (a tarball unpacked), the files of the tree less its build folders.
if(NOT PERL)
    message(FATAL_ERROR "perl was not found: install the Debian package perl.")
endif()
set(scratch ${OUT}.tree)
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch})
set(top)
if(GIT)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-toplevel OUTPUT_VARIABLE top
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(top AND NOT IS_DIRECTORY ${top})
    set(top)
endif()
if(top)
    file(REAL_PATH ${top} top)
    file(REAL_PATH ${SOURCE_DIR} source)
endif()
if(top AND top STREQUAL source)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} archive --format=tar -o ${scratch}.tar HEAD
        RESULT_VARIABLE status)
    if(status EQUAL 0)
        execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${scratch}.tar WORKING_DIRECTORY ${scratch}
            RESULT_VARIABLE status)
    endif()
    if(status EQUAL 0)
        execute_process(COMMAND ${PERL} ${ZIP_SCRIPT} --prefix ${PREFIX} ${OUT}.new ${EPOCH} ${scratch}
            RESULT_VARIABLE status)
    endif()
    file(REMOVE ${scratch}.tar)
else()
    execute_process(COMMAND ${PERL} ${ZIP_SCRIPT} --prefix ${PREFIX} --skip-builds ${OUT}.new ${EPOCH} ${SOURCE_DIR}
        RESULT_VARIABLE status)
endif()
file(REMOVE_RECURSE ${scratch})
if(NOT status EQUAL 0)
    message(FATAL_ERROR "The sources could not be zipped")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.new ${OUT})
file(REMOVE ${OUT}.new)
