# The Windows build: tavorin.exe on WebView2, the neutral unit tests, the installer and the
# portable archive, cross-built with MinGW-w64 (cmake/mingw-w64-x86_64.cmake). Included from the
# top-level CMakeLists.txt instead of the Linux shell when the target is Windows.
#
# The page and the build-time generator come from a Linux build of the same tree
# (TAVORIN_HOST_BUILD, `make build`): the bundled page and tavorin-assetgen run on this machine.
# Third-party parts come from registries into this build folder: the Brotli decoder from Debian's
# source package, the WebView2 SDK from NuGet (tools/webview2-sdk), GoogleTest from Debian's
# sources in /usr/src/googletest.

set(TAVORIN_HOST_BUILD "" CACHE PATH "A Linux build of this tree: its page and asset generator")
if(NOT EXISTS "${TAVORIN_HOST_BUILD}/tools/tavorin-assetgen")
  message(FATAL_ERROR "TAVORIN_HOST_BUILD must name a Linux build of this tree (make build)")
endif()
set(TAVORIN_ASSETGEN ${TAVORIN_HOST_BUILD}/tools/tavorin-assetgen)
set(TAVORIN_PAGE ${TAVORIN_HOST_BUILD}/web/index.html)
set(TAVORIN_PDF_LIBRARIES ${TAVORIN_HOST_BUILD}/web/pdf-libraries.js)
set(TAVORIN_APP_ID ch.tavorin.desktop)
set(TAVORIN_DEPS ${CMAKE_BINARY_DIR}/_deps)
enable_language(C RC)

# --- Brotli decoder, from Debian's source package ---------------------------------------------------
if(NOT TAVORIN_BROTLI_SOURCE OR NOT EXISTS "${TAVORIN_BROTLI_SOURCE}/c/include/brotli/decode.h")
  execute_process(
    COMMAND sh ${CMAKE_SOURCE_DIR}/tools/fetch-brotli-source.sh ${TAVORIN_DEPS}/brotli
    OUTPUT_VARIABLE fetched OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  string(REGEX REPLACE ".*\n" "" fetched "${fetched}")
  if(NOT status EQUAL 0 OR NOT EXISTS "${fetched}/c/include/brotli/decode.h")
    message(FATAL_ERROR "cannot fetch Debian's brotli source package")
  endif()
  set(TAVORIN_BROTLI_SOURCE ${fetched} CACHE PATH "Unpacked brotli source" FORCE)
endif()
file(GLOB TAVORIN_BROTLI_DEC_SOURCES
  ${TAVORIN_BROTLI_SOURCE}/c/common/*.c ${TAVORIN_BROTLI_SOURCE}/c/dec/*.c)
add_library(brotlidec STATIC ${TAVORIN_BROTLI_DEC_SOURCES})
target_include_directories(brotlidec PUBLIC ${TAVORIN_BROTLI_SOURCE}/c/include)
target_compile_options(brotlidec PRIVATE -O2)

# --- WebView2 SDK, from NuGet ----------------------------------------------------------------------
set(TAVORIN_WEBVIEW2_VERSION 1.0.2903.40)  # also in tools/webview2-sdk/webview2-sdk.csproj
set(TAVORIN_WEBVIEW2_SDK
  ${TAVORIN_DEPS}/nuget/microsoft.web.webview2/${TAVORIN_WEBVIEW2_VERSION}/build/native)
if(NOT EXISTS ${TAVORIN_WEBVIEW2_SDK}/include/WebView2.h)
  find_program(DOTNET dotnet REQUIRED)
  execute_process(
    COMMAND ${DOTNET} restore ${CMAKE_SOURCE_DIR}/tools/webview2-sdk/webview2-sdk.csproj
            --packages ${TAVORIN_DEPS}/nuget
            -p:MSBuildProjectExtensionsPath=${TAVORIN_DEPS}/webview2-sdk-obj/
            -p:BaseIntermediateOutputPath=${TAVORIN_DEPS}/webview2-sdk-obj/
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT EXISTS ${TAVORIN_WEBVIEW2_SDK}/include/WebView2.h)
    message(FATAL_ERROR "cannot restore the WebView2 SDK (tools/webview2-sdk)")
  endif()
endif()
# The SDK's header names <EventToken.h>; MinGW ships it as <eventtoken.h>.
file(WRITE ${TAVORIN_DEPS}/webview2-shim/EventToken.h "#include <eventtoken.h>\n")
add_library(webview2_sdk INTERFACE)
target_include_directories(webview2_sdk SYSTEM INTERFACE
  ${TAVORIN_WEBVIEW2_SDK}/include ${TAVORIN_DEPS}/webview2-shim)

# --- Generated sources: the page's asset table, the page scripts, the version ---------------------
set(TAVORIN_GENERATED ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${TAVORIN_GENERATED})
configure_file(${CMAKE_SOURCE_DIR}/src/lib/version.hpp.in ${TAVORIN_GENERATED}/version.hpp @ONLY)
add_custom_command(
  OUTPUT ${TAVORIN_GENERATED}/page_assets.cpp
  COMMAND ${TAVORIN_ASSETGEN} table --out ${TAVORIN_GENERATED}/page_assets.cpp --symbol page_assets
          /index.html=${TAVORIN_PAGE} /pdf-libraries.js=${TAVORIN_PDF_LIBRARIES}
  DEPENDS ${TAVORIN_ASSETGEN} ${TAVORIN_PAGE} ${TAVORIN_PDF_LIBRARIES}
  COMMENT "Compressing the page into the asset table"
  VERBATIM)
set(TAVORIN_SCRIPT_DIR ${CMAKE_SOURCE_DIR}/src/lib/scripts)
add_custom_command(
  OUTPUT ${TAVORIN_GENERATED}/page_scripts.cpp
  COMMAND ${TAVORIN_ASSETGEN} strings --out ${TAVORIN_GENERATED}/page_scripts.cpp
          --namespace tavorin::scripts
          bridge=${TAVORIN_SCRIPT_DIR}/bridge.js global=${TAVORIN_SCRIPT_DIR}/global.js
          opener=${TAVORIN_SCRIPT_DIR}/opener.js
  DEPENDS ${TAVORIN_ASSETGEN} ${TAVORIN_SCRIPT_DIR}/bridge.js ${TAVORIN_SCRIPT_DIR}/global.js
          ${TAVORIN_SCRIPT_DIR}/opener.js
  COMMENT "Embedding the page scripts"
  VERBATIM)

function(tavorin_strict target)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Werror>)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
endfunction()
# No DLL beyond the system's: the C++ runtime, libgcc and winpthread are linked in.
set(TAVORIN_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)

add_library(tavorin_phash STATIC ${CMAKE_SOURCE_DIR}/src/lib/perfect_hash.cpp)
tavorin_strict(tavorin_phash)
include(${CMAKE_CURRENT_LIST_DIR}/CoreSources.cmake)
add_library(tavorin_core STATIC ${TAVORIN_CORE_SOURCES}
  ${TAVORIN_GENERATED}/page_assets.cpp ${TAVORIN_GENERATED}/page_scripts.cpp)
tavorin_strict(tavorin_core)
target_include_directories(tavorin_core PUBLIC ${CMAKE_SOURCE_DIR}/src ${TAVORIN_GENERATED})
target_compile_definitions(tavorin_core PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                               _WIN32_WINNT=0x0A00)
target_link_libraries(tavorin_core PUBLIC tavorin_phash brotlidec)

# --- The backend and the executable -----------------------------------------------------------------
set(TAVORIN_WINDOWS_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/windows)
set(TAVORIN_WINDOWS_RC ${TAVORIN_GENERATED}/windows/tavorin.rc)
configure_file(${TAVORIN_WINDOWS_SOURCES}/tavorin.rc.in ${TAVORIN_WINDOWS_RC} @ONLY)
file(GLOB TAVORIN_WINDOWS_BACKEND CONFIGURE_DEPENDS ${TAVORIN_WINDOWS_SOURCES}/*.cpp)
add_library(tavorin_windows STATIC ${TAVORIN_WINDOWS_BACKEND})
tavorin_strict(tavorin_windows)
target_link_libraries(tavorin_windows PUBLIC tavorin_core webview2_sdk
  ole32 oleaut32 shell32 shlwapi user32 gdi32 comctl32 advapi32 version uuid)

add_executable(tavorin WIN32 ${CMAKE_SOURCE_DIR}/src/main.cpp ${TAVORIN_WINDOWS_RC})
tavorin_strict(tavorin)
target_include_directories(tavorin PRIVATE ${TAVORIN_WINDOWS_SOURCES})
set_source_files_properties(${TAVORIN_WINDOWS_RC} PROPERTIES
  OBJECT_DEPENDS "${TAVORIN_WINDOWS_SOURCES}/tavorin.ico;${TAVORIN_WINDOWS_SOURCES}/tavorin.manifest")
target_link_libraries(tavorin PRIVATE tavorin_windows)
target_link_options(tavorin PRIVATE ${TAVORIN_STATIC_RUNTIME} -s)
set_target_properties(tavorin PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# --- The neutral unit tests, for Windows --------------------------------------------------------------
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${TAVORIN_DEPS}/googletest EXCLUDE_FROM_ALL)
set(TAVORIN_TEST_ASSET_DIR ${CMAKE_SOURCE_DIR}/tests/native/assets)
file(GLOB_RECURSE TAVORIN_TEST_ASSET_FILES CONFIGURE_DEPENDS ${TAVORIN_TEST_ASSET_DIR}/*)
add_custom_command(
  OUTPUT ${TAVORIN_GENERATED}/test_assets.cpp
  COMMAND ${TAVORIN_ASSETGEN} table --out ${TAVORIN_GENERATED}/test_assets.cpp --symbol test_assets
          /index.html=${TAVORIN_TEST_ASSET_DIR}/index.html
          /about.html=${TAVORIN_TEST_ASSET_DIR}/about.html
          /guide/index.html=${TAVORIN_TEST_ASSET_DIR}/guide/index.html
          /app.css=${TAVORIN_TEST_ASSET_DIR}/app.css
          /logo.svg=${TAVORIN_TEST_ASSET_DIR}/logo.svg
          /empty.txt=${TAVORIN_TEST_ASSET_DIR}/empty.txt
  DEPENDS ${TAVORIN_ASSETGEN} ${TAVORIN_TEST_ASSET_FILES}
  COMMENT "Generating the test asset table"
  VERBATIM)
# Every neutral test but the start-up sequence's, which drives POSIX threads.
file(GLOB TAVORIN_NATIVE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/*.cpp)
list(REMOVE_ITEM TAVORIN_NATIVE_TESTS ${CMAKE_SOURCE_DIR}/tests/native/startup_test.cpp)
add_executable(tavorin-native-tests ${TAVORIN_NATIVE_TESTS} ${TAVORIN_GENERATED}/test_assets.cpp)
tavorin_strict(tavorin-native-tests)
target_link_libraries(tavorin-native-tests PRIVATE tavorin_core GTest::gtest_main)
target_link_options(tavorin-native-tests PRIVATE ${TAVORIN_STATIC_RUNTIME})
# Paths of this machine, seen by Wine through its drive Z:.
target_compile_definitions(tavorin-native-tests PRIVATE
  TAVORIN_PAGE_FILE="Z:${TAVORIN_PAGE}"
  TAVORIN_PDF_LIBRARIES_FILE="Z:${TAVORIN_PDF_LIBRARIES}"
  TAVORIN_TEST_ASSET_DIR="Z:${TAVORIN_TEST_ASSET_DIR}"
  TAVORIN_SCRIPT_DIR="Z:${TAVORIN_SCRIPT_DIR}")
set_target_properties(tavorin-native-tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

# --- The installer and the portable archive ---------------------------------------------------------
find_program(MAKENSIS makensis REQUIRED)
set(TAVORIN_INSTALLER ${CMAKE_BINARY_DIR}/Tavorin-${PROJECT_VERSION}-setup.exe)
set(TAVORIN_PORTABLE ${CMAKE_BINARY_DIR}/Tavorin-${PROJECT_VERSION}-portable.zip)
set(TAVORIN_NSIS_SCRIPT ${CMAKE_SOURCE_DIR}/packaging/windows/tavorin.nsi)
add_custom_command(
  OUTPUT ${TAVORIN_INSTALLER}
  COMMAND ${MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DEXE=$<TARGET_FILE:tavorin>
          -DICON=${TAVORIN_WINDOWS_SOURCES}/tavorin.ico -DOUTFILE=${TAVORIN_INSTALLER}
          ${TAVORIN_NSIS_SCRIPT}
  DEPENDS tavorin ${TAVORIN_NSIS_SCRIPT} ${TAVORIN_WINDOWS_SOURCES}/tavorin.ico
  COMMENT "Writing the installer ${TAVORIN_INSTALLER}"
  VERBATIM)
# The portable copy: the executable alone, whose data goes to the same per-user folder.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/portable)
add_custom_command(
  OUTPUT ${TAVORIN_PORTABLE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/portable/Tavorin
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tavorin> ${CMAKE_BINARY_DIR}/portable/Tavorin/
  COMMAND ${CMAKE_COMMAND} -E tar cf ${TAVORIN_PORTABLE} --format=zip Tavorin
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/portable
  DEPENDS tavorin
  COMMENT "Writing the portable archive ${TAVORIN_PORTABLE}"
  VERBATIM)
add_custom_target(windows-packages ALL DEPENDS ${TAVORIN_INSTALLER} ${TAVORIN_PORTABLE})
