# rawspeed, the raw decoder the raw library may hand whole files to, in its
# two generations, built from a source folder beside the checkout (it is not
# packaged for Debian). The folder holds current/ (the current generation:
# C++20, pugixml, a CMake build of its own) and old/ (the old generation:
# namespace RawSpeed, libxml2, no build files; built here from its
# RawSpeed/*.cpp).
#
# With KMO_WITH_RAWSPEED on and both trees present, KMO_RAWSPEED_BUILT is ON
# and the targets rawspeed::rawspeed (current) and kmo_rawspeed_old exist;
# rawlib/rawspeed/ builds the bridges over them. Without the source the build
# goes on without the bridges, as if the option were off.

set(KMO_RAWSPEED_SOURCE "${CMAKE_SOURCE_DIR}/../shared/rawspeed" CACHE PATH
    "rawspeed source folder with current/ and old/ (used with KMO_WITH_RAWSPEED)")
set(KMO_RAWSPEED_BUILT OFF)

# The current generation through its own CMake build, as a static library
# with no tests, tools or downloads. Its options are set as plain variables
# of this function's scope, which its option() calls take.
function(kmo_add_rawspeed_current source)
  set(BINARY_PACKAGE_BUILD ON)  # generic tuning, not -march=native
  set(BUILD_TESTING OFF)
  set(BUILD_BENCHMARKING OFF)
  set(BUILD_FUZZERS OFF)
  set(BUILD_DOCS OFF)
  set(BUILD_TOOLS OFF)
  set(USE_XMLLINT OFF)
  set(RAWSPEED_ENABLE_WERROR OFF)
  set(RAWSPEED_ENABLE_DEBUG_INFO OFF)
  # A unity build breaks one of its sources.
  set(CMAKE_UNITY_BUILD OFF)
  # Nothing of it is Qt.
  set(CMAKE_AUTOMOC OFF)
  set(CMAKE_AUTORCC OFF)
  # It knows Debug, ReleaseWithAsserts and Release (and its own special
  # types) only: the optimised builds with debug information build it as
  # Release.
  if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|MinSizeRel)$")
    set(CMAKE_BUILD_TYPE Release)
  endif()
  add_subdirectory(${source} ${CMAKE_BINARY_DIR}/rawspeed/current EXCLUDE_FROM_ALL)
  add_library(rawspeed::rawspeed ALIAS rawspeed)
endfunction()

# The old generation from its sources, compiled file by file (one of them
# breaks in a unity build) without warnings of ours: it is not our code.
# RawSpeed.cpp is its Windows test program, not part of the library.
function(kmo_add_rawspeed_old source)
  find_package(LibXml2 REQUIRED)
  file(GLOB old_sources CONFIGURE_DEPENDS ${source}/RawSpeed/*.cpp)
  list(FILTER old_sources EXCLUDE REGEX "/RawSpeed\\.cpp$")
  add_library(kmo_rawspeed_old STATIC ${old_sources})
  set_target_properties(kmo_rawspeed_old PROPERTIES UNITY_BUILD OFF AUTOMOC OFF AUTORCC OFF)
  target_compile_options(kmo_rawspeed_old PRIVATE -w)
  target_include_directories(kmo_rawspeed_old SYSTEM PUBLIC ${source}/RawSpeed)
  target_link_libraries(kmo_rawspeed_old PUBLIC LibXml2::LibXml2 JPEG::JPEG Threads::Threads)
endfunction()

if(KMO_WITH_RAWSPEED)
  if(NOT EXISTS "${KMO_RAWSPEED_SOURCE}/current/CMakeLists.txt" OR
     NOT EXISTS "${KMO_RAWSPEED_SOURCE}/old/RawSpeed/RawDecoder.cpp" OR
     NOT EXISTS "${KMO_RAWSPEED_SOURCE}/current/data/cameras.xml" OR
     NOT EXISTS "${KMO_RAWSPEED_SOURCE}/old/data/cameras.xml")
    message(WARNING "KMO_WITH_RAWSPEED: no rawspeed source with current/ and old/ at "
                    "${KMO_RAWSPEED_SOURCE} (KMO_RAWSPEED_SOURCE); building without the rawspeed bridges")
  else()
    # The current generation's OpenMP target is looked up from every folder
    # that links it, so it is found here, at the top.
    find_package(OpenMP REQUIRED COMPONENTS CXX)
    find_package(pugixml REQUIRED)
    kmo_add_rawspeed_current(${KMO_RAWSPEED_SOURCE}/current)
    kmo_add_rawspeed_old(${KMO_RAWSPEED_SOURCE}/old)
    set(KMO_RAWSPEED_BUILT ON)
  endif()
endif()
message(STATUS "Corvid rawspeed bridges: ${KMO_RAWSPEED_BUILT} (KMO_WITH_RAWSPEED ${KMO_WITH_RAWSPEED}, "
               "source ${KMO_RAWSPEED_SOURCE})")
