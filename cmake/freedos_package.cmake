# The FreeDOS package, zephrin.zip, beside the plain DOS zip: laid out as
# FDNPKG, FDINST and FDIMPLES unpack a package into %DOSDIR%, with its
# description in APPINFO, the program in BIN, its documents in DOC\ZEPHRIN
# and the sources it was built from in SOURCE\ZEPHRIN. Every name is 8.3 in
# capitals and every text ends its lines in CR LF. Included at the end of
# the DOS build, where ZEPHRIN_COM and ZEPHRIN_USER_FILES are known.
set(FREEDOS_PACKAGE ${PROJECT_BINARY_DIR}/zephrin.zip)
set(FREEDOS_FILES ${PROJECT_BINARY_DIR}/freedos)

# The description, in the LSM form FreeDOS reads, one line a field, as its
# tools read them. Its date is the release's, as every file in the package
# is dated.
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${ZEPHRIN_SOURCE_DATE_EPOCH})
string(TIMESTAMP FREEDOS_ENTERED "%Y-%m-%d" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/freedos-lsm/ZEPHRIN.LSM NEWLINE_STYLE CRLF @ONLY CONTENT [[
Begin3
Title:          zephrin
Version:        @PROJECT_VERSION@
Entered-date:   @FREEDOS_ENTERED@
Description:    Sorts the rows of a small table on one column
Summary:        Reads ZEPHRIN.DAT, sorts its rows, writes ZEPHRIN.OUT
Keywords:       sort, table, text, rows, columns
Author:         the zephrin developers
Maintained-by:  the zephrin developers
Primary-site:   none yet; the sources are in SOURCE\ZEPHRIN\SOURCES.ZIP
Platforms:      DOS (386 with x87, 128 KB free)
Copying-policy: MIT
End
]])
configure_file(${PROJECT_SOURCE_DIR}/doc/README-freedos.txt ${PROJECT_BINARY_DIR}/freedos-doc/README.TXT @ONLY
    NEWLINE_STYLE CRLF)
set(FREEDOS_DOCUMENTS ${PROJECT_BINARY_DIR}/freedos-doc/README.TXT)
foreach(file IN LISTS ZEPHRIN_USER_FILES)
    if(NOT file MATCHES "/README[.]TXT$")
        list(APPEND FREEDOS_DOCUMENTS ${file})
    endif()
endforeach()

# The sources as committed, rebuilt on every build (a commit changes them
# without touching a file the build knows), but replaced only when they
# differ, so that the package is zipped again only then.
find_program(PERL perl)
find_program(GIT git)
set(FREEDOS_SOURCES ${PROJECT_BINARY_DIR}/freedos-source/SOURCES.ZIP)
add_custom_target(freedos_sources
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUT=${FREEDOS_SOURCES} -DGIT=${GIT} -DPERL=${PERL}
            -DZIP_SCRIPT=${ZEPHRIN_ZIP_SCRIPT} -DEPOCH=${ZEPHRIN_SOURCE_DATE_EPOCH}
            -DPREFIX=zephrin-${PROJECT_VERSION}/ -P ${CMAKE_CURRENT_LIST_DIR}/source_zip.cmake
    BYPRODUCTS ${FREEDOS_SOURCES}
    COMMENT "Zipping the sources for the FreeDOS package")

add_custom_command(OUTPUT ${FREEDOS_PACKAGE}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${FREEDOS_FILES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FREEDOS_FILES}/APPINFO ${FREEDOS_FILES}/BIN
            ${FREEDOS_FILES}/DOC/ZEPHRIN ${FREEDOS_FILES}/SOURCE/ZEPHRIN
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/freedos-lsm/ZEPHRIN.LSM ${FREEDOS_FILES}/APPINFO/
    COMMAND ${CMAKE_COMMAND} -E copy ${ZEPHRIN_COM} ${FREEDOS_FILES}/BIN/
    COMMAND ${CMAKE_COMMAND} -E copy ${FREEDOS_DOCUMENTS} ${FREEDOS_FILES}/DOC/ZEPHRIN/
    COMMAND ${CMAKE_COMMAND} -E copy ${FREEDOS_SOURCES} ${FREEDOS_FILES}/SOURCE/ZEPHRIN/
    COMMAND ${PERL} ${ZEPHRIN_ZIP_SCRIPT} ${FREEDOS_PACKAGE} ${ZEPHRIN_SOURCE_DATE_EPOCH} ${FREEDOS_FILES}
    DEPENDS ${ZEPHRIN_COM} ${FREEDOS_DOCUMENTS} ${PROJECT_BINARY_DIR}/freedos-lsm/ZEPHRIN.LSM ${FREEDOS_SOURCES}
            ${ZEPHRIN_ZIP_SCRIPT}
    COMMENT "Making the FreeDOS package zephrin.zip")
add_custom_target(freedos_package ALL DEPENDS ${FREEDOS_PACKAGE})
add_dependencies(freedos_package freedos_sources zephrin_com user_manual)

if(BUILD_TESTING)
    # Unpacked as FDNPKG unpacks it, the program from BIN run in DOSBox on
    # the example in DOC\ZEPHRIN, against what the Linux build gives.
    add_test(NAME FreedosPackageRunsItsExample
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/freedos_check ${FREEDOS_PACKAGE} ${PROJECT_VERSION}
                     ${PROJECT_SOURCE_DIR}/tests/cases/example)
    set_tests_properties(FreedosPackageRunsItsExample PROPERTIES TIMEOUT 300)
endif()
