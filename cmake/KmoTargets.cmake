include(KmoFloors)

# One static library per source folder: every .cpp below the folder (except
# its tests) belongs to it.
#
#   kmo_folder_library(NAME <target> [QT] [LINKS <targets...>])
#
# A subfolder with a CMakeLists.txt of its own (such as a widget-free base/
# library) builds its own target: its files are left out here.
function(kmo_own_sources out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARGN})
  file(GLOB_RECURSE sublists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list IN LISTS sublists)
    get_filename_component(subdir ${list} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${subdir}/")
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(kmo_folder_library)
  cmake_parse_arguments(ARG "QT" "NAME" "LINKS" ${ARGN})
  kmo_own_sources(sources ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
                  ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  # A folder's main.cpp is its program's entry, not part of its library.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(code ${sources})
  list(FILTER code INCLUDE REGEX "\\.(cpp|qrc)$")
  if(NOT code)
    # Everything of the folder lives in its subfolders' libraries.
    add_library(${ARG_NAME} INTERFACE)
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_LINKS})
    return()
  endif()
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  kmo_unity_tbb_first(${ARG_NAME})
  if(ARG_QT)
    target_link_libraries(${ARG_NAME} PUBLIC Qt5::Core)
  else()
    set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC OFF AUTORCC OFF)
  endif()
  if(ARG_LINKS)
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LINKS})
  endif()
endfunction()

# GCC 12 at -O2 reports std::vector growth it has inlined (push_back,
# insert at the end) as out-of-bounds writes and reads: false positives
# that the test code and test encoders, which build byte vectors
# everywhere, would print by the dozen.
function(kmo_quiet_vector_false_positives target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow
                                             -Wno-stringop-overread)
  endif()
endfunction()

include(GoogleTest)

# One test program per library, run by ctest with settings and data folders
# that never touch the user's own.
#
#   kmo_test_program(NAME <target> [QT|GUI|CORE] [GL] [ONE_PROCESS] LINKS <targets...>
#                    [CASES <gtest filter>] [ENVIRONMENT <VAR=value...>])
#
# QT: a QApplication (widgets); CORE: a QCoreApplication, for the widget-free
# libraries, whose tests must not link Qt Widgets; GUI: a QGuiApplication,
# for widget-free libraries that make pixmaps.
#
# GL: an OpenGL program, run under Xvfb with Mesa's software renderer. It
# gets two entries labelled `gl`, "<target>.core" on a 3.3 core-profile
# context and "<target>.compat" on a 2.1 compatibility-profile context
# ("GPUCompatibilityMode3" 0 and 1); its main (tests/support/render) reads
# the "--gl-context=" argument. A library's GL cases live in a gl/
# subfolder that builds a GL program of its own; the folder's other
# program leaves that subfolder out.
#
# Each test case is a ctest entry of its own, "<target>.<Suite>.<Case>", run
# in a process of its own, so `ctest -j` spreads the cases over the cores.
# The cases are listed when ctest starts (not when the program is built).
# CASES limits them to a GoogleTest filter (e.g. "-Slow.*" to leave a suite to
# an entry of its own, see kmo_test_cases). ONE_PROCESS keeps one entry that
# runs the whole program in one process instead, for cases that depend on
# each other's process; GL programs always run so, under one X server.
# ENVIRONMENT adds variables to the program's test environment.
# The thread sanitizer's options for every test. oneTBB and Qt are not
# instrumented: hand-overs inside them are invisible. Copies made inside
# libraries that are not instrumented are not checked either: the software
# GL driver's copy of a texture written on a worker (a stored grading map
# uploaded at start) was otherwise taken word by word as a suppressed race,
# which held a start up for minutes.
set(KMO_TSAN_OPTIONS
    "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/tsan.supp ignore_noninstrumented_modules=1")

function(kmo_test_program)
  cmake_parse_arguments(ARG "QT;GUI;CORE;GL;ONE_PROCESS" "NAME" "LINKS;CASES;ENVIRONMENT" ${ARGN})
  kmo_own_sources(sources ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT ARG_GL)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/gl/")
  endif()
  add_executable(${ARG_NAME} ${sources})
  # The test bodies run little code of their own: what they test lives in
  # the libraries, which stay fully optimised. At -O1 they compile in about
  # half the time.
  target_compile_options(${ARG_NAME} PRIVATE $<$<CONFIG:Release>:-O1>)
  # Eight test files compiled as one share a single parse of the Qt, test
  # and window headers, which dominates their compile time.
  if(KMO_UNITY_TESTS)
    set_target_properties(${ARG_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  else()
    set_target_properties(${ARG_NAME} PROPERTIES UNITY_BUILD OFF)
  endif()
  if(ARG_GL)
    target_link_libraries(${ARG_NAME} PRIVATE kmo_testsupport_gl)
  elseif(ARG_QT)
    target_link_libraries(${ARG_NAME} PRIVATE kmo_testsupport_qt)
  elseif(ARG_GUI)
    target_link_libraries(${ARG_NAME} PRIVATE kmo_testsupport_gui)
  elseif(ARG_CORE)
    target_link_libraries(${ARG_NAME} PRIVATE kmo_testsupport_core)
  else()
    set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC OFF AUTORCC OFF)
    target_link_libraries(${ARG_NAME} PRIVATE kmo_testsupport)
  endif()
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LINKS})
  kmo_quiet_vector_false_positives(${ARG_NAME})
  if(ARG_GL)
    set(platform xcb)
  else()
    set(platform offscreen)
  endif()
  set(env "QT_QPA_PLATFORM=${platform}" "KMO_DEFAULT_SAMPLES=${KMO_DEFAULT_SAMPLES}")
  if(KMO_SANITIZE_THREAD)
    list(APPEND env "${KMO_TSAN_OPTIONS}")
  endif()
  if(KMO_SANITIZE AND (ARG_QT OR ARG_GUI))
    # Full stacks, so the suppressions can name the Qt plugin that leaks.
    list(APPEND env "ASAN_OPTIONS=fast_unwind_on_malloc=0"
                    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp")
  elseif(KMO_SANITIZE)
    # The same suppressions, with the fast unwinder: the slow one takes the
    # unwinder's lock inside allocations that Mesa's shader compiler makes
    # while it holds that lock, and the program hangs. The programs that
    # start the built program under test pass them on to it.
    # The runtime's tracking of the TLS blocks of loaded libraries is off: it
    # guesses a block's extent from a header older C libraries put before it,
    # takes the allocator's own header for one now and then, and the leak
    # check at exit crashes reading from a bogus address.
    list(APPEND env "ASAN_OPTIONS=intercept_tls_get_addr=0"
                    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp")
  endif()
  list(APPEND env ${ARG_ENVIRONMENT})
  # The program's test environment, for kmo_test_cases and special entries.
  set_property(TARGET ${ARG_NAME} PROPERTY KMO_TEST_ENVIRONMENT "${env}")
  if(ARG_GL)
    # OpenGL needs a real X server: Mesa's software renderer under Xvfb. The
    # whole program runs in one process per context kind.
    set(entries "")
    foreach(kind core compat)
      add_test(NAME ${ARG_NAME}.${kind}
               COMMAND ${CMAKE_SOURCE_DIR}/tests/support/xvfb_run.sh $<TARGET_FILE:${ARG_NAME}>
                       --gl-context=${kind})
      set_property(TEST ${ARG_NAME}.${kind} PROPERTY LABELS gl)
      list(APPEND entries ${ARG_NAME}.${kind})
    endforeach()
  elseif(ARG_ONE_PROCESS)
    set(entries ${ARG_NAME})
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
  else()
    kmo_discover_cases(${ARG_NAME} ${ARG_NAME} "${ARG_CASES}" "${env}")
    return()
  endif()
  foreach(entry IN LISTS entries)
    if(ARG_CASES)
      set_property(TEST ${entry} APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=${ARG_CASES}")
    endif()
    set_property(TEST ${entry} APPEND PROPERTY ENVIRONMENT "${env}")
  endforeach()
endfunction()

# Test cases of a program as entries of their own beside its main ones, with
# more variables in their environment and ctest properties of their own (a
# time limit, a lock, running alone), one per case.
#
#   kmo_test_cases(<program> NAME <entry> CASES <gtest filter>
#                  [ENVIRONMENT <VAR=value...>] [PROPERTIES <name> <value>...])
#
# The entries are "<entry>.<Suite>.<Case>"; the environment is the program's
# with ENVIRONMENT added. Property values are single values.
function(kmo_test_cases program)
  cmake_parse_arguments(ARG "" "NAME" "CASES;ENVIRONMENT;PROPERTIES" ${ARGN})
  get_property(env TARGET ${program} PROPERTY KMO_TEST_ENVIRONMENT)
  list(APPEND env ${ARG_ENVIRONMENT})
  kmo_discover_cases(${program} ${ARG_NAME} "${ARG_CASES}" "${env}" ${ARG_PROPERTIES})
endfunction()

# Lists the cases of `program` that `filter` selects when ctest starts and
# adds one entry per case, named "<entry>.<Suite>.<Case>", with the
# properties given after the environment. The environment goes on the
# command line (through env(1), which costs far less per case than
# `cmake -E env`) rather than into a test property, so listing the cases runs
# in it too: a sanitizer build's suppressions already apply when the program
# only lists its cases.
find_program(KMO_ENV_PROGRAM env REQUIRED)
function(kmo_discover_cases program entry filter env)
  get_property(launcher TARGET ${program} PROPERTY CROSSCOMPILING_EMULATOR)
  set_property(TARGET ${program} PROPERTY CROSSCOMPILING_EMULATOR ${KMO_ENV_PROGRAM} ${env})
  gtest_discover_tests(${program}
    TEST_PREFIX "${entry}."
    TEST_FILTER "${filter}"
    NO_PRETTY_TYPES NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES ${ARGN})
  set_property(TARGET ${program} PROPERTY CROSSCOMPILING_EMULATOR "${launcher}")
endfunction()

# Fails the configuration when any of the given targets reaches Qt Widgets,
# OpenGL or the GL scene library through its link libraries: the widget-free libraries and their tests stay
# usable from worker code and testable without a window. Runs when the whole
# tree is configured, so every target it walks exists.
function(kmo_collect_links target out)
  set(seen ${${out}})
  if(NOT TARGET ${target} OR target IN_LIST seen)
    set(${out} ${seen} PARENT_SCOPE)
    return()
  endif()
  list(APPEND seen ${target})
  kmo_direct_links(${target} links)
  foreach(link IN LISTS links)
    kmo_collect_links(${link} seen)
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The libraries that widget-free code must never reach: Qt Widgets, Qt's
# OpenGL module and the GL scene library.
set(KMO_WIDGET_LIBRARIES Qt5::Widgets Qt5::OpenGL OpenGL::GL kmo_render)

function(kmo_check_no_widgets)
  foreach(target IN LISTS ARGN)
    if(NOT TARGET ${target})
      continue()
    endif()
    set(reached "")
    kmo_collect_links(${target} reached)
    foreach(forbidden IN LISTS KMO_WIDGET_LIBRARIES)
      if(forbidden IN_LIST reached)
        message(FATAL_ERROR "${target} links ${forbidden}; it must stay free of widgets and OpenGL")
      endif()
    endforeach()
  endforeach()
endfunction()
