# Outside libraries. Everything here comes from Debian 12 packages
# (tools/install-deps.sh installs them).

set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
# Test: QTest and QSignalSpy for the test programs (whenever tests/ is built,
# for the tests or for the fuzz drivers).
find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets Network Sql Concurrent Svg OpenGL DBus Test Pdf)
find_package(TBB REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(TIFF REQUIRED)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LCMS2 REQUIRED IMPORTED_TARGET lcms2)
# The display's colour profile on X (the root window's property); the X
# development files come with the Qt OpenGL ones.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)

if(KMO_BUILD_TESTS OR KMO_FUZZ)
  find_package(GTest REQUIRED)
endif()
if(KMO_BENCH)
  find_package(benchmark REQUIRED)
endif()
