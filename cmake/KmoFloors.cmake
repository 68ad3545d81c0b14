# Libraries stand on floors: a library links, and its files include, only
# libraries on lower floors, so that no two libraries need each other and
# each can be built, tested and linked with what lies below it.
#
#   kmo_check_floors(FLOORS <floor>... [ROOT <source folder>])
#
# Each <floor> is one string naming the library folders on it, separated by
# spaces, lowest floor first. The library of folder "a/b" is the target
# kmo_a_b. The configuration fails when
#   - a library of the table links (target_link_libraries, public or
#     private) a library of the table on the same or a higher floor, or
#   - a file of a library folder (not of a subfolder that has a floor of its
#     own) includes a header from a folder of the table on the same or a
#     higher floor.
# ROOT is the folder the include paths start from (the source tree by
# default).

# The folder of the table that `path` (a folder or a file, relative to the
# root) belongs to, or "" when it lies in none.
macro(_kmo_floor_folder path out)
  set(${out} "${path}")
  while(NOT "${${out}}" STREQUAL "" AND NOT DEFINED "_kmo_floor_of_${${out}}")
    get_filename_component(${out} "${${out}}" DIRECTORY)
  endwhile()
endmacro()

# What a target links itself, privately or publicly, without duplicates
# and with link-only wrappers taken off.
function(kmo_direct_links target out)
  get_target_property(type ${target} TYPE)
  set(links "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
  if(iface)
    list(APPEND links ${iface})
  endif()
  set(bare "")
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    list(APPEND bare "${link}")
  endforeach()
  list(REMOVE_DUPLICATES bare)
  set(${out} ${bare} PARENT_SCOPE)
endfunction()

function(kmo_check_floors)
  cmake_parse_arguments(ARG "" "ROOT" "FLOORS" ${ARGN})
  if(NOT ARG_ROOT)
    set(ARG_ROOT ${CMAKE_SOURCE_DIR})
  endif()
  set(folders "")
  set(index 0)
  foreach(floor IN LISTS ARG_FLOORS)
    string(REGEX REPLACE "[ \t\n]+" ";" members "${floor}")
    foreach(folder IN LISTS members)
      if(folder STREQUAL "")
        continue()
      endif()
      if(DEFINED "_kmo_floor_of_${folder}")
        message(FATAL_ERROR "The floor table names ${folder} twice")
      endif()
      set("_kmo_floor_of_${folder}" ${index})
      string(REPLACE "/" "_" name "${folder}")
      set("_kmo_folder_of_kmo_${name}" "${folder}")
      list(APPEND folders "${folder}")
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()

  set(faults "")
  # What each library links.
  foreach(folder IN LISTS folders)
    string(REPLACE "/" "_" name "${folder}")
    set(target kmo_${name})
    if(NOT TARGET ${target})
      continue()
    endif()
    set(floor ${_kmo_floor_of_${folder}})
    kmo_direct_links(${target} links)
    foreach(link IN LISTS links)
      if(NOT DEFINED "_kmo_folder_of_${link}")
        continue()
      endif()
      set(other "${_kmo_folder_of_${link}}")
      set(other_floor ${_kmo_floor_of_${other}})
      if(NOT other_floor LESS floor)
        list(APPEND faults "${target} (floor ${floor}) links ${link} (floor ${other_floor})")
      endif()
    endforeach()
  endforeach()

  # What each library's files include.
  foreach(folder IN LISTS folders)
    if(NOT IS_DIRECTORY ${ARG_ROOT}/${folder})
      continue()
    endif()
    set(floor ${_kmo_floor_of_${folder}})
    file(GLOB_RECURSE files ${ARG_ROOT}/${folder}/*.h ${ARG_ROOT}/${folder}/*.cpp ${ARG_ROOT}/${folder}/*.inc)
    foreach(file IN LISTS files)
      file(RELATIVE_PATH relative ${ARG_ROOT} ${file})
      get_filename_component(dir "${relative}" DIRECTORY)
      _kmo_floor_folder("${dir}" owner)
      if(NOT owner STREQUAL folder)
        continue()
      endif()
      file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS lines)
        if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
          continue()
        endif()
        set(header "${CMAKE_MATCH_1}")
        get_filename_component(dir "${header}" DIRECTORY)
        _kmo_floor_folder("${dir}" other)
        if(other STREQUAL "" OR other STREQUAL folder)
          continue()
        endif()
        set(other_floor ${_kmo_floor_of_${other}})
        if(NOT other_floor LESS floor)
          list(APPEND faults "${relative} (floor ${floor}) includes ${header} (floor ${other_floor})")
        endif()
      endforeach()
    endforeach()
  endforeach()

  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "A library reaches a library on its own or a higher floor:\n  ${text}\n"
                        "Move what both need to a lower floor, or the library to a higher one.")
  endif()
endfunction()
