# Lays out the npm package of the Node.js command and packs it with npm:
#   cmake -DNPM=... -DCOMMAND=zephrin-node.js -DFILES=folder -DSTAGE=folder
#         -DOUT=zephrin-VERSION.tgz -P pack.cmake
# FILES holds package.json, README.md, LICENSE and zephrin.1 as the package
# ships them. Every file's mode is set here, so that the umask of the build
# does not reach the package; npm pack gives each entry the same time and
# no owner.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/bin ${STAGE}/man)
# npm links the command into its bin folder and runs it as a script.
file(READ ${COMMAND} program)
file(WRITE ${STAGE}/bin/zephrin.js "#!/usr/bin/env node\n${program}")
file(CHMOD ${STAGE}/bin/zephrin.js PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
foreach(file package.json README.md LICENSE man/zephrin.1)
    get_filename_component(folder ${STAGE}/${file} DIRECTORY)
    file(COPY ${FILES}/${file} DESTINATION ${folder}
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
get_filename_component(destination ${OUT} DIRECTORY)
file(REMOVE ${OUT})
# Its own cache and no settings of the user's: npm pack of a package
# without dependencies needs no network.
set(ENV{npm_config_cache} ${STAGE}.cache)
set(ENV{npm_config_userconfig} ${STAGE}.npmrc)
set(ENV{npm_config_offline} true)
set(ENV{npm_config_update_notifier} false)
set(ENV{npm_config_fund} false)
file(WRITE ${STAGE}.npmrc "")
execute_process(COMMAND ${NPM} pack --pack-destination ${destination} WORKING_DIRECTORY ${STAGE}
    OUTPUT_VARIABLE said ERROR_VARIABLE said RESULT_VARIABLE status)
file(REMOVE_RECURSE ${STAGE}.cache)
file(REMOVE ${STAGE}.npmrc)
if(NOT status EQUAL 0 OR NOT EXISTS ${OUT})
    message(FATAL_ERROR "npm pack did not make ${OUT}:\n${said}")
endif()
