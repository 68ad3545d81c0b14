# Compiler settings shared by every target.

find_program(KMO_CCACHE ccache)
if(KMO_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${KMO_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${KMO_CCACHE})
endif()

add_compile_options(-Wall -Wextra)

# Sixteen files of a library compiled as one unit share a single parse of the
# Qt, standard and window headers, which dominates their compile time. Files
# built with options of their own (the AVX2 and SSE4.1 kernels) are compiled
# alone. Test programs choose for themselves (KMO_UNITY_TESTS).
if(KMO_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC warns about a class with a member of a file-local type unless the
    # class is defined in the main file, as the window parts records are; in
    # a unity unit every source is an included file.
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()

# Files that use oneTBB include it before Qt, whose "emit" keyword breaks
# oneTBB's profiling header. In a unity unit an earlier file may already have
# included Qt, so each unit reads that header first.
function(kmo_unity_tbb_first target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD_CODE_BEFORE_INCLUDE "#include <tbb/profiling.h>")
endfunction()

if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  # SSE3 is the floor the application refuses to start below; wider kernels
  # are chosen at run time from the processor features.
  add_compile_options(-msse3)
endif()

if(KMO_SANITIZE)
  # GCC's "undefined" leaves out float-to-integer conversions out of range,
  # which an image pipeline is full of: they are checked too.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  # Lets the bounds checks of debug builds stay on in optimised sanitizer builds.
  add_compile_definitions(KMO_SANITIZE)
endif()

if(KMO_SANITIZE_THREAD)
  if(KMO_SANITIZE)
    message(FATAL_ERROR "KMO_SANITIZE and KMO_SANITIZE_THREAD cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(KMO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KMO_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14")
  endif()
  # Every library is instrumented for coverage; the fuzz programs add the driver.
  # Undefined behaviour stops the run like a crash, so the fuzzer keeps the
  # input instead of printing a report that scrolls away.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
