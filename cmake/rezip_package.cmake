# Run by cpack after it has made a zip (CPACK_POST_BUILD_SCRIPTS): CPack's
# zip takes each file's time, owner and mode from the build's disk, so the
# zip is made again from its own entries by reproducible_zip.pl, with the
# time CPACK_ZEPHRIN_SOURCE_DATE_EPOCH, and two builds of the same sources
# give the same bytes.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "[.]zip$")
        continue()
    endif()
    find_program(PERL perl)
    if(NOT PERL)
        message(FATAL_ERROR "perl was not found: install the Debian package perl.")
    endif()
    set(unpacked ${package}.entries)
    file(REMOVE_RECURSE ${unpacked})
    file(MAKE_DIRECTORY ${unpacked})
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${package} WORKING_DIRECTORY ${unpacked}
        RESULT_VARIABLE status)
    if(status EQUAL 0)
        execute_process(COMMAND ${PERL} ${CPACK_ZEPHRIN_ZIP_SCRIPT} ${package}
            ${CPACK_ZEPHRIN_SOURCE_DATE_EPOCH} ${unpacked} RESULT_VARIABLE status)
    endif()
    file(REMOVE_RECURSE ${unpacked})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${package} could not be made again reproducibly")
    endif()
endforeach()
