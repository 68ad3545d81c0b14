# Connections are typed: product code names no signal or slot in a string.
#
#   kmo_check_typed_connections(ROOT <folder> [SKIP <subfolder>...] [OUT <variable>])
#
# Scans the .h, .cpp and .inc files under ROOT, leaving out the SKIP
# subfolders (relative to ROOT) and every folder whose name starts with
# "build" or a dot. A file is a fault when it uses SIGNAL() or SLOT(),
# Q_ARG() or Q_RETURN_ARG(), or calls QMetaObject::invokeMethod with a method
# name in quotes. With OUT the faults, one "<file>: <what>" entry each, go to
# the variable; without it the first fault stops the configuration.
#
# Run as a script (cmake -DROOT=<folder> [-DSKIP=a;b] -P KmoTypedConnections.cmake)
# it checks ROOT and fails with the faults listed.

function(kmo_check_typed_connections)
  cmake_parse_arguments(ARG "" "ROOT;OUT" "SKIP" ${ARGN})
  file(GLOB_RECURSE files LIST_DIRECTORIES false ${ARG_ROOT}/*.h ${ARG_ROOT}/*.cpp ${ARG_ROOT}/*.inc)
  set(faults "")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH relative ${ARG_ROOT} ${file})
    set(skipped FALSE)
    foreach(skip IN LISTS ARG_SKIP)
      string(FIND "${relative}" "${skip}/" at)
      if(at EQUAL 0)
        set(skipped TRUE)
      endif()
    endforeach()
    if(skipped OR relative MATCHES "(^|/)(build[^/]*|\\.[^/]*)/")
      continue()
    endif()
    file(READ ${file} text)
    if(text MATCHES "(^|[^A-Za-z0-9_])(SIGNAL|SLOT)[ \t]*\\(")
      list(APPEND faults "${relative}: a signal or slot named in a string (${CMAKE_MATCH_2})")
    elseif(text MATCHES "(^|[^A-Za-z0-9_])(Q_ARG|Q_RETURN_ARG)[ \t]*\\(")
      list(APPEND faults "${relative}: an argument of a call by name (${CMAKE_MATCH_2})")
    elseif(text MATCHES "invokeMethod[ \t\r\n]*\\([^,;]+,[ \t\r\n]*\"")
      list(APPEND faults "${relative}: invokeMethod with a method name")
    endif()
  endforeach()
  if(ARG_OUT)
    set(${ARG_OUT} "${faults}" PARENT_SCOPE)
  elseif(faults)
    list(GET faults 0 first)
    message(FATAL_ERROR "Untyped connection: ${first}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  kmo_check_typed_connections(ROOT ${ROOT} SKIP ${SKIP} OUT faults)
  if(faults)
    list(JOIN faults "\n  " listed)
    message(FATAL_ERROR "Untyped connections:\n  ${listed}")
  endif()
  message(STATUS "Every connection is typed")
endif()
