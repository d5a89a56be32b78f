# The Windows build's tests, run from the Linux build's CTest (`make test` builds both): the
# neutral unit tests and tavorin.exe under Wine, the executable's headers, and the installer.
# Included from the top-level CMakeLists.txt.
set(TAVORIN_WINDOWS_BUILD_DIR ${CMAKE_SOURCE_DIR}/build-windows CACHE PATH
    "The Windows build (make windows) whose files the Windows tests check")
find_program(MINGW_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
add_test(NAME windows
  COMMAND ${NODE_EXECUTABLE} --test --test-concurrency=1 tests/windows/
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(windows PROPERTIES
  ENVIRONMENT "TAVORIN_WINDOWS_BUILD_DIR=${TAVORIN_WINDOWS_BUILD_DIR};TAVORIN_VERSION=${PROJECT_VERSION};TAVORIN_OBJDUMP=${MINGW_OBJDUMP}"
  TIMEOUT 900)
