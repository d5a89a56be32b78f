# The Linux desktop package: install rules, icons rendered from the SVG master, the .deb (CPack)
# and the package tests. Included from the top-level CMakeLists.txt after the shell.

include(GNUInstallDirs)

set(TAVORIN_APP_ID ch.tavorin.desktop)
set(TAVORIN_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(TAVORIN_ICON_MASTER ${TAVORIN_PACKAGING}/${TAVORIN_APP_ID}.svg)
set(TAVORIN_ICON_SIZES 16 32 48 64 128 256)
set(TAVORIN_ICON_DIR ${CMAKE_BINARY_DIR}/packaging/icons)

# --- Files that carry the project version, written from their templates ---------------------------
set(TAVORIN_METAINFO ${CMAKE_BINARY_DIR}/packaging/${TAVORIN_APP_ID}.metainfo.xml)
configure_file(${TAVORIN_PACKAGING}/${TAVORIN_APP_ID}.metainfo.xml.in ${TAVORIN_METAINFO} @ONLY)
# The Windows resource script; its icon and manifest stay in src/platform/windows, which a
# resource compiler is given as an include directory.
set(TAVORIN_WINDOWS_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/windows)
set(TAVORIN_WINDOWS_RC ${CMAKE_BINARY_DIR}/generated/windows/tavorin.rc)
configure_file(${TAVORIN_WINDOWS_SOURCES}/tavorin.rc.in ${TAVORIN_WINDOWS_RC} @ONLY)

# --- Icons: rendered at build time, one PNG per hicolor size ----------------------------------------
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(TAVORIN_ICON_PNGS)
foreach(size ${TAVORIN_ICON_SIZES})
  set(png ${TAVORIN_ICON_DIR}/${size}x${size}/${TAVORIN_APP_ID}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVORIN_ICON_DIR}/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --format png --output ${png}
            ${TAVORIN_ICON_MASTER}
    DEPENDS ${TAVORIN_ICON_MASTER}
    COMMENT "Rendering the ${size} px icon"
    VERBATIM)
  list(APPEND TAVORIN_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(desktop-icons ALL DEPENDS ${TAVORIN_ICON_PNGS})

# The Windows icon is committed (the Windows build has no SVG renderer); this target refreshes it
# from the same renderings after the artwork changes. The package test checks they still agree.
add_custom_target(windows-icon
  COMMAND ${NODE_EXECUTABLE} ${TAVORIN_PACKAGING}/ico.mjs
          ${TAVORIN_WINDOWS_SOURCES}/tavorin.ico ${TAVORIN_ICON_PNGS}
  COMMENT "Writing src/platform/windows/tavorin.ico"
  VERBATIM)
add_dependencies(windows-icon desktop-icons)

# --- Install rules ------------------------------------------------------------------------------
install(TARGETS tavorin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TAVORIN_PACKAGING}/${TAVORIN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TAVORIN_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TAVORIN_ICON_MASTER} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${TAVORIN_PACKAGING}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavorin)

# --- The .deb (`make -C build package`, or cpack); not part of the default build --------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavorin)
set(CPACK_PACKAGE_VENDOR tavorin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tavorin <contact@tavorin.ch>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pay estimates for temporary workers in Switzerland")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tavorin <contact@tavorin.ch>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tavorin.ch/)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Dependencies from the linked libraries (libwebkit2gtk-4.1-0, libbrotli1, GTK, GLib, libc ...).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The summary above is the synopsis line; this is the extended description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Tavorin records the missions your staffing agencies give you and the hours
you work, and estimates each month's gross wage, overtime supplements,
employee deductions (AHV, ALV, NBU, KTG, BVG), net wage, expense allowances
and the vacation, public-holiday and 13th-month shares the agency holds back.
It fills in weekly time reports as a printable sheet and a PDF and speaks
French, German and Italian. All data stays on the computer.")
include(CPack)

# --- Tests ----------------------------------------------------------------------------------------
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
add_executable(tavorin-close-window tests/package/close_window.cpp)
tavorin_strict(tavorin-close-window)
target_link_libraries(tavorin-close-window PRIVATE PkgConfig::X11)
set_target_properties(tavorin-close-window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

find_program(WINDRES x86_64-w64-mingw32-windres REQUIRED)
add_test(NAME package
  COMMAND ${NODE_EXECUTABLE} --test --test-concurrency=1 tests/package/
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(package PROPERTIES
  ENVIRONMENT "TAVORIN_BUILD_DIR=${CMAKE_BINARY_DIR};TAVORIN_VERSION=${PROJECT_VERSION};TAVORIN_ICON_DIR=${TAVORIN_ICON_DIR};TAVORIN_CLOSE_WINDOW=$<TARGET_FILE:tavorin-close-window>;TAVORIN_WINDRES=${WINDRES};TAVORIN_WINDOWS_RC=${TAVORIN_WINDOWS_RC};TAVORIN_WINDOWS_SOURCES=${TAVORIN_WINDOWS_SOURCES}"
  TIMEOUT 900)
