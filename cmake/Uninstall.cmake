# SPDX-License-Identifier: GPL-3.0-or-later
# Included by the build folder's data/uninstall.cmake, which sets MANIFEST
# (an install manifest) and OWN_FOLDERS (the program's own folders, relative
# to the installation prefix).
#
# Removes every file an install put down, as its manifest lists it, then the
# program's own folders (OWN_FOLDERS, relative to the installation prefix)
# that are left empty. Whatever the program or its users made in them (user
# files, settings files of a portable installation) stays, and so do the
# folders that hold it.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is missing (run cmake --install first)")
endif()

file(STRINGS "${MANIFEST}" installed)
set(folders)
foreach(file IN LISTS installed)
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
  endif()
  # The folders between the file and the own folder that holds it.
  foreach(own IN LISTS OWN_FOLDERS)
    string(FIND "${file}" "/${own}/" at)
    if(at GREATER -1)
      string(LENGTH "/${own}" length)
      math(EXPR length "${at} + ${length}")
      string(SUBSTRING "${file}" 0 ${length} root)
      get_filename_component(folder "${file}" DIRECTORY)
      list(APPEND folders "${folder}" "${root}")
      while(NOT folder STREQUAL root)
        get_filename_component(folder "${folder}" DIRECTORY)
        list(APPEND folders "${folder}")
      endwhile()
    endif()
  endforeach()
endforeach()

# Deepest first: a folder sorts after its parent.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  file(GLOB left LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
  if(NOT EXISTS "${folder}")
    continue()
  elseif(left)
    message(STATUS "Kept, not empty: ${folder}")
  else()
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
