# Features reach each other only through the services the composition root
# hands them, never through another feature's controller:
#
#   kmo_check_controller_includes(FOLDERS <folder>... [OPEN <folder>...]
#                                 [KNOWN <file>:<header>...] [ROOT <source folder>])
#
# A controller header is a header named after its feature,
# "<feature>_controller.h", directly in one of FOLDERS; worker classes named
# KMO_...Controller keep the "kmo_" prefix in their file names and are not
# feature controllers. A controller folder is one of FOLDERS that holds a
# controller header. The configuration fails when a file of a controller
# folder (not of a subfolder listed in FOLDERS) includes the controller
# header of another folder. Files of the
# OPEN folders (the composition root and the window) may include any
# controller header. KNOWN lists single includes, "<file>:<header>" with
# both paths relative to ROOT, that are still allowed. ROOT is the folder
# the include paths start from (the source tree by default).

function(_kmo_is_controller_header header out)
  get_filename_component(name "${header}" NAME)
  if(name MATCHES "^[a-z0-9_]+_controller\\.h$" AND NOT name MATCHES "^kmo_")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(kmo_check_controller_includes)
  cmake_parse_arguments(ARG "" "ROOT" "FOLDERS;OPEN;KNOWN" ${ARGN})
  if(NOT ARG_ROOT)
    set(ARG_ROOT ${CMAKE_SOURCE_DIR})
  endif()
  foreach(folder IN LISTS ARG_FOLDERS)
    set("_kmo_listed_${folder}" TRUE)
  endforeach()

  # The controller folders, by their controller headers.
  set(controller_folders "")
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB headers ${ARG_ROOT}/${folder}/*_controller.h)
    foreach(header IN LISTS headers)
      _kmo_is_controller_header("${header}" is_controller)
      if(is_controller)
        list(APPEND controller_folders "${folder}")
        break()
      endif()
    endforeach()
  endforeach()

  set(faults "")
  foreach(folder IN LISTS controller_folders)
    if("${folder}" IN_LIST ARG_OPEN)
      continue()
    endif()
    file(GLOB_RECURSE files ${ARG_ROOT}/${folder}/*.h ${ARG_ROOT}/${folder}/*.cpp ${ARG_ROOT}/${folder}/*.inc)
    foreach(file IN LISTS files)
      file(RELATIVE_PATH relative ${ARG_ROOT} ${file})
      # The file belongs to the deepest listed folder holding it.
      get_filename_component(owner "${relative}" DIRECTORY)
      while(NOT owner STREQUAL "" AND NOT DEFINED "_kmo_listed_${owner}")
        get_filename_component(owner "${owner}" DIRECTORY)
      endwhile()
      if(NOT owner STREQUAL folder)
        continue()
      endif()
      file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+_controller\\.h\"")
      foreach(line IN LISTS lines)
        if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
          continue()
        endif()
        set(header "${CMAKE_MATCH_1}")
        _kmo_is_controller_header("${header}" is_controller)
        get_filename_component(header_folder "${header}" DIRECTORY)
        if(NOT is_controller OR header_folder STREQUAL folder OR NOT header_folder IN_LIST controller_folders)
          continue()
        endif()
        if("${relative}:${header}" IN_LIST ARG_KNOWN)
          continue()
        endif()
        list(APPEND faults "${relative} includes ${header}")
      endforeach()
    endforeach()
  endforeach()

  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "A feature's file includes another feature's controller:\n  ${text}\n"
                        "Reach that feature through a service handed over by the composition root.")
  endif()
endfunction()
