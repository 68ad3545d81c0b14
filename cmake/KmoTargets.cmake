# One static library per source folder: every .cpp below the folder (except
# its tests) belongs to it.
#
#   kmo_folder_library(NAME <target> [QT] [LINKS <targets...>])
function(kmo_folder_library)
  cmake_parse_arguments(ARG "QT" "NAME" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  # A folder's main.cpp is its program's entry, not part of its library.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_QT)
    target_link_libraries(${ARG_NAME} PUBLIC Qt5::Core)
  else()
    set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC OFF AUTORCC OFF)
  endif()
  if(ARG_LINKS)
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LINKS})
  endif()
endfunction()

# One test program per library, run by ctest with settings and data folders
# that never touch the user's own.
#
#   kmo_test_program(NAME <target> [QT] [GL] LINKS <targets...>)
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

function(kmo_test_program)
  cmake_parse_arguments(ARG "QT;GL" "NAME" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${ARG_NAME} ${sources})
  if(ARG_QT)
    target_link_libraries(${ARG_NAME} PRIVATE kmo_testsupport_qt)
  else()
    set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC OFF AUTORCC OFF)
    target_link_libraries(${ARG_NAME} PRIVATE kmo_testsupport)
  endif()
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LINKS})
  kmo_quiet_vector_false_positives(${ARG_NAME})
  if(ARG_GL)
    # OpenGL needs a real X server: Mesa's software renderer under Xvfb.
    add_test(NAME ${ARG_NAME}
             COMMAND xvfb-run -a -s "-screen 0 1920x1080x24" $<TARGET_FILE:${ARG_NAME}>)
    set(platform xcb)
  else()
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
    set(platform offscreen)
  endif()
  set(env "QT_QPA_PLATFORM=${platform};KMO_DEFAULT_SAMPLES=${KMO_DEFAULT_SAMPLES}")
  if(KMO_SANITIZE AND ARG_QT)
    # Full stacks, so the suppressions can name the Qt plugin that leaks.
    list(APPEND env "ASAN_OPTIONS=fast_unwind_on_malloc=0"
                    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp")
  endif()
  set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT "${env}")
endfunction()
