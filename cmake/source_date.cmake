# The time that every package of the build gives its files, in seconds
# since 1970 (UTC): SOURCE_DATE_EPOCH where the environment sets it, as
# dpkg-buildpackage does, else the date of the changelog's latest entry, so
# that the packages of one release carry its date, whether built from a
# clone or from a tarball without git, today or in ten years. Sets
# ZEPHRIN_SOURCE_DATE_EPOCH.
function(zephrin_source_date changelog)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
            message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"$ENV{SOURCE_DATE_EPOCH}\", no count of seconds")
        endif()
        set(ZEPHRIN_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH} PARENT_SCOPE)
        return()
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
    file(STRINGS ${changelog} trailers REGEX "^ -- ")
    list(GET trailers 0 latest)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    # " -- NAME  Tue, 22 Dec 2026 00:00:00 +0000"
    if(NOT latest MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+])([0-9][0-9])([0-9][0-9])$")
        message(FATAL_ERROR "${changelog}: no date in \"${latest}\"")
    endif()
    set(day ${CMAKE_MATCH_1})
    list(FIND months ${CMAKE_MATCH_2} month)
    set(year ${CMAKE_MATCH_3})
    math(EXPR seconds "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
    math(EXPR offset "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
    # Days since 1970-03-01 counted in years that begin in March, so that
    # the leap day ends a year.
    if(month LESS 2)
        math(EXPR year "${year} - 1")
        math(EXPR month "${month} + 10")
    else()
        math(EXPR month "${month} - 2")
    endif()
    math(EXPR days "${year} * 365 + ${year} / 4 - ${year} / 100 + ${year} / 400 + (153 * ${month} + 2) / 5 + ${day} - 1 - 719468")
    math(EXPR epoch "${days} * 86400 + ${seconds} - ${offset}")
    set(ZEPHRIN_SOURCE_DATE_EPOCH ${epoch} PARENT_SCOPE)
endfunction()
