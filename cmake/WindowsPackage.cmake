# What a Windows user downloads: a portable zip; an NSIS installer with a
# Start-menu entry and an uninstaller; and an MSI, for the IT staff who deploy
# to many PCs. All three hold one folder: the .exe, the
# Qt DLLs with the platform and style plugins, the compiler's runtime DLLs
# (which Qt's own DLLs need too), and the licences of all of it.
#   cmake --build --preset windows --target package

# The program, the Qt libraries and plugins it loads, and the DLLs all of
# these load from beyond Windows: the compiler's runtime, as mingw-w64's
# objdump reads them (CMake picks no tool of its own when cross-building).
install(TARGETS normgraph RUNTIME_DEPENDENCY_SET dlls RUNTIME DESTINATION .)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::Core Qt6::Gui Qt6::Widgets RUNTIME_DEPENDENCY_SET dlls
        RUNTIME DESTINATION .)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsIntegrationPlugin RUNTIME_DEPENDENCY_SET dlls
        LIBRARY DESTINATION platforms)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsVistaStylePlugin RUNTIME_DEPENDENCY_SET dlls
        LIBRARY DESTINATION styles)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${CMAKE_OBJDUMP}")
# Names come lower-cased: the compiler's runtime is lib*.dll; Qt's are
# installed above; every other DLL is Windows' own.
install(RUNTIME_DEPENDENCY_SET dlls DESTINATION .
        PRE_INCLUDE_REGEXES "^lib"
        PRE_EXCLUDE_REGEXES ".*"
        DIRECTORIES ${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES})

# Licences, as Windows users open them: with a .txt name.
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
set(licences /usr/share/common-licenses)
install(FILES ${licences}/LGPL-3 DESTINATION licenses RENAME Qt-LGPL-3.0.txt)
install(FILES ${licences}/GPL-3 DESTINATION licenses RENAME GPL-3.0.txt)
install(FILES /usr/share/doc/qt6-base-dev/copyright DESTINATION licenses RENAME Qt-copyright.txt)
install(FILES /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright DESTINATION licenses
        RENAME gcc-runtime-copyright.txt)
install(FILES /usr/share/doc/mingw-w64-x86-64-dev/copyright DESTINATION licenses
        RENAME mingw-w64-winpthreads-copyright.txt)
get_filename_component(NORMGRAPH_QT_SOURCE_VERSION "${NORMGRAPH_QT_WINDOWS}" NAME)
configure_file(${PROJECT_SOURCE_DIR}/data/windows-licenses.txt.in licenses/README.txt @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/licenses/README.txt DESTINATION licenses)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/scripts/stage-times.cmake)
set(CPACK_PACKAGE_NAME normgraph)
set(CPACK_PACKAGE_VENDOR "The normgraph authors")
set(CPACK_PACKAGE_FILE_NAME normgraph-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY normgraph)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The Start-menu entry, by the program's Japanese name.
set(CPACK_NORMGRAPH_DISPLAY_NAME ${NORMGRAPH_PROGRAM_TITLE})
set(CPACK_PACKAGE_EXECUTABLES normgraph ${CPACK_NORMGRAPH_DISPLAY_NAME})
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_DISPLAY_NAME ${CPACK_NORMGRAPH_DISPLAY_NAME})
set(CPACK_NSIS_PACKAGE_NAME ${CPACK_NORMGRAPH_DISPLAY_NAME})
set(CPACK_NSIS_INSTALLED_ICON_NAME normgraph.exe)
set(CPACK_NORMGRAPH_ICON ${PROJECT_SOURCE_DIR}/data/icons/normgraph.ico)
set(CPACK_NSIS_MUI_ICON ${CPACK_NORMGRAPH_ICON})
set(CPACK_NSIS_MUI_UNIICON ${CPACK_NORMGRAPH_ICON})
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)

# One key for every version, not one for each: the uninstall entry that a
# newer installer finds and replaces.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY normgraph)
# CPack's uninstaller removes the program's key under the vendor's, but not
# the vendor's own key, which it leaves empty.
set(CPACK_VERBATIM_VARIABLES ON)  # NSIS's backslashes and quotes as written
set(vendor_key "Software\\${CPACK_PACKAGE_VENDOR}")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "DeleteRegKey SHCTX \"${vendor_key}\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\"
  DeleteRegKey /ifempty SHCTX \"${vendor_key}\"")

# A 64-bit installer, which a 64-bit Windows (or Wine) runs without its
# 32-bit layer, and Unicode, for the Japanese names (CPack's script is UTF-8).
# Without the files' times, which NSIS would store however they were set:
# every build of a commit then makes the same installer.
set(CPACK_NSIS_DEFINES "Target amd64-unicode\nSetDateSave off")

# One program, one entry in the list of installed programs: each installer
# stops, changing nothing, where the other has installed the program. The
# NSIS installer finds every version of the MSI by its upgrade code, which
# Windows Installer wants in upper case.
set(NORMGRAPH_MSI_UPGRADE_CODE AFF553B2-8F57-4F63-B3C0-CAC6B06D3311)
configure_file(${PROJECT_SOURCE_DIR}/data/installer-finds-msi.nsh.in installer-finds-msi.nsh @ONLY)
string(APPEND CPACK_NSIS_DEFINES "\n!include /CHARSET=UTF8 \"${CMAKE_CURRENT_BINARY_DIR}/installer-finds-msi.nsh\"")

find_program(NORMGRAPH_WIXL wixl)
find_program(NORMGRAPH_WIXL_HEAT wixl-heat)
find_program(NORMGRAPH_MSIBUILD msibuild)
if(NORMGRAPH_WIXL AND NORMGRAPH_WIXL_HEAT AND NORMGRAPH_MSIBUILD)
  list(APPEND CPACK_GENERATOR External)
  set(CPACK_EXTERNAL_ENABLE_STAGING ON)
  set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/WindowsMsi.cmake)
  set(CPACK_NORMGRAPH_WIXL ${NORMGRAPH_WIXL})
  set(CPACK_NORMGRAPH_WIXL_HEAT ${NORMGRAPH_WIXL_HEAT})
  set(CPACK_NORMGRAPH_MSIBUILD ${NORMGRAPH_MSIBUILD})
  # Each version its own product code, the same for every build of it.
  string(UUID NORMGRAPH_MSI_PRODUCT_CODE NAMESPACE ${NORMGRAPH_MSI_UPGRADE_CODE}
         NAME "normgraph ${PROJECT_VERSION}" TYPE SHA1 UPPER)
  set(CPACK_NORMGRAPH_MSI_PRODUCT_CODE ${NORMGRAPH_MSI_PRODUCT_CODE})
  set(CPACK_NORMGRAPH_NSIS_FOUND "${CPACK_NORMGRAPH_DISPLAY_NAME} は、もう一つのインストーラー (.exe) で既にインストールされています。この MSI を使うには、先にそちらをアンインストールしてください。 ${CPACK_NORMGRAPH_DISPLAY_NAME} is already installed by its other installer (.exe). Uninstall it first to use this MSI.")
  set(CPACK_NORMGRAPH_WXS ${CMAKE_CURRENT_BINARY_DIR}/normgraph.wxs)
  configure_file(${PROJECT_SOURCE_DIR}/data/normgraph.wxs.in normgraph.wxs @ONLY)
else()
  normgraph_missing("wixl, wixl-heat or msibuild missing: no MSI")
endif()

# A release signs what it ships (scripts/release-windows): with a
# certificate in cpack's environment, the program is signed once staged, and
# NSIS has the uninstaller it writes signed before packing it.
set(CPACK_NORMGRAPH_SIGN ${PROJECT_SOURCE_DIR}/scripts/sign-windows)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/WindowsSigning.cmake)
