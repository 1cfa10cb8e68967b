# Refuses includes that leave a library's layers. Run as
#   cmake -DLAYERS=<file> -DINCLUDE_ROOT=<dir> -P check_includes.cmake
# LAYERS sets LAYER_LIBRARIES and, for each library, LAYER_FOLDER_<lib> (relative to
# INCLUDE_ROOT) and LAYER_ALLOWED_<lib> (the folders it may include from besides its own).
# A quoted include that names a header in a library folder must name the library's own
# folder or an allowed one; every fault is listed, then the script fails.
cmake_minimum_required(VERSION 3.22)
if(NOT LAYERS OR NOT INCLUDE_ROOT)
  message(FATAL_ERROR "usage: cmake -DLAYERS=<file> -DINCLUDE_ROOT=<dir> -P check_includes.cmake")
endif()
get_filename_component(INCLUDE_ROOT ${INCLUDE_ROOT} ABSOLUTE)
include(${LAYERS})

set(_folders)
foreach(_lib IN LISTS LAYER_LIBRARIES)
  list(APPEND _folders ${LAYER_FOLDER_${_lib}})
endforeach()

set(_faults 0)
set(_files_checked 0)
foreach(_lib IN LISTS LAYER_LIBRARIES)
  set(_own ${LAYER_FOLDER_${_lib}})
  file(GLOB _files ${INCLUDE_ROOT}/${_own}/*.h ${INCLUDE_ROOT}/${_own}/*.cpp)
  foreach(_file IN LISTS _files)
    math(EXPR _files_checked "${_files_checked} + 1")
    file(STRINGS ${_file} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(_line IN LISTS _lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" _header "${_line}")
      get_filename_component(_header_folder ${_header} DIRECTORY)
      # Only headers that sit in a library folder are judged; others are not ours.
      if(NOT _header_folder IN_LIST _folders OR _header_folder STREQUAL _own)
        continue()
      endif()
      if(NOT _header_folder IN_LIST LAYER_ALLOWED_${_lib})
        file(RELATIVE_PATH _where ${INCLUDE_ROOT} ${_file})
        message("${_where} includes \"${_header}\": ${_lib} does not depend on the library of ${_header_folder}/")
        math(EXPR _faults "${_faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_faults GREATER 0)
  message(FATAL_ERROR "${_faults} include(s) against the layering")
endif()
message("${_files_checked} files of ${INCLUDE_ROOT} include only from their own layers and those below")
