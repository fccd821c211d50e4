# Run by CPack's External generator: the MSI, built with wixl from what CPack
# staged in CPACK_TEMPORARY_DIRECTORY.

set(stage "${CPACK_TEMPORARY_DIRECTORY}")
set(work "${CPACK_TOPLEVEL_DIRECTORY}/msi")
set(msi "${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")

# Every staged file but the program, which the main source holds with its
# shortcut, as wixl-heat lists them: each its own component, with a GUID made
# from its path, so that it stays the same from one version to the next.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${stage}" "${stage}/*")
list(REMOVE_ITEM files normgraph.exe)
list(SORT files)
list(TRANSFORM files PREPEND "${stage}/" OUTPUT_VARIABLE paths)
list(JOIN paths "\n" listed)
file(WRITE "${work}/files.txt" "${listed}\n")
execute_process(COMMAND "${CPACK_NORMGRAPH_WIXL_HEAT}" --var var.Stage -p "${stage}/" --component-group Files
                        --directory-ref INSTALLDIR --win64
                INPUT_FILE "${work}/files.txt" OUTPUT_VARIABLE heat COMMAND_ERROR_IS_FATAL ANY)
# Its folders' ids are random: numbered instead, in the order they come.
string(REGEX MATCHALL "dir[0-9A-F]+" ids "${heat}")
list(REMOVE_DUPLICATES ids)
set(n 0)
foreach(id IN LISTS ids)
  math(EXPR n "${n} + 1")
  string(REPLACE "\"${id}\"" "\"dir${n}\"" heat "${heat}")
endforeach()
file(WRITE "${work}/files.wxs" "${heat}")

# The package code names these very bytes to Windows Installer: made from the
# staged files, it changes with them and with nothing else.
set(contents "")
set(bytes 0)
foreach(file normgraph.exe ${files})
  file(SHA256 "${stage}/${file}" hash)
  string(APPEND contents "${file} ${hash}\n")
  file(SIZE "${stage}/${file}" size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
# The size the uninstall entry gives, in KiB.
math(EXPR kib "(${bytes} + 1023) / 1024")
string(UUID package_code NAMESPACE "${CPACK_NORMGRAPH_MSI_PRODUCT_CODE}" NAME "${contents}" TYPE SHA1 UPPER)

# wixl takes only relative sources: it runs in the stage.
file(RELATIVE_PATH icon "${stage}" "${CPACK_NORMGRAPH_ICON}")
execute_process(COMMAND "${CPACK_NORMGRAPH_WIXL}" --arch x64 -D Stage=. -D "Icon=${icon}" -D Win64=yes -D Size=${kib} -o "${msi}"
                        "${CPACK_NORMGRAPH_WXS}" "${work}/files.wxs"
                WORKING_DIRECTORY "${stage}" COMMAND_ERROR_IS_FATAL ANY)

# wixl stores non-ASCII strings in the database as empty ones: the Japanese
# names go in afterwards, once the database's code page is Japanese Windows'
# (932), which Windows Installer reads on every Windows.
file(WRITE "${work}/_ForceCodepage.idt" "\r\n\r\n932\t_ForceCodepage\r\n")
execute_process(COMMAND "${CPACK_NORMGRAPH_MSIBUILD}" "${msi}" -i "${work}/_ForceCodepage.idt"
                COMMAND_ERROR_IS_FATAL ANY)
set(name "${CPACK_NORMGRAPH_DISPLAY_NAME}")
execute_process(COMMAND "${CPACK_NORMGRAPH_MSIBUILD}" "${msi}" -q
                        "UPDATE `Property` SET `Value` = '${name}' WHERE `Property` = 'ProductName'"
                        -q "UPDATE `Shortcut` SET `Name` = 'normgr~1|${name}' WHERE `Shortcut` = 'StartMenu'"
                        -q "UPDATE `LaunchCondition` SET `Description` = '${CPACK_NORMGRAPH_NSIS_FOUND}' WHERE `Condition` = 'Installed OR NOT NSISINSTALLED'"
                COMMAND_ERROR_IS_FATAL ANY)
# The summary: wixl writes a random package code and its own name in it.
execute_process(COMMAND "${CPACK_NORMGRAPH_MSIBUILD}" "${msi}" -s "normgraph ${CPACK_PACKAGE_VERSION}"
                        "${CPACK_PACKAGE_VENDOR}" "x64;1041" "{${package_code}}"
                COMMAND_ERROR_IS_FATAL ANY)

set(CPACK_EXTERNAL_BUILT_PACKAGES "${msi}")
