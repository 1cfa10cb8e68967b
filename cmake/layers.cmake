# The layering of src/: which library folders each library may include from. A library may
# include the headers of its own folder and of the libraries it links, directly or through
# others; tarvel3_write_layers writes that for every library, and check_includes.cmake (run
# as a test) refuses any include outside it, so an include that points up fails the tests.

# The t3_ libraries that `target` links, directly or through others, into `out`.
function(_tarvel3_closure target out)
  set(_seen)
  set(_todo ${target})
  while(_todo)
    list(POP_FRONT _todo _t)
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_links ${_t} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(_links ${_t} LINK_LIBRARIES)
    endif()
    foreach(_l IN LISTS _links)
      if(_l MATCHES "^t3_" AND TARGET ${_l} AND NOT _l IN_LIST _seen)
        list(APPEND _seen ${_l})
        list(APPEND _todo ${_l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

# Writes `file`: for each library made by tarvel3_library, its folder (relative to src/, as
# includes name it) and the folders it may include from.
function(tarvel3_write_layers file)
  get_property(_libs GLOBAL PROPERTY TARVEL3_LIBRARIES)
  set(_text "# Written by CMake from the libraries' links; read by check_includes.cmake.\n")
  string(APPEND _text "set(LAYER_LIBRARIES ${_libs})\n")
  foreach(_lib IN LISTS _libs)
    get_target_property(_folder ${_lib} TARVEL3_FOLDER)
    _tarvel3_closure(${_lib} _deps)
    set(_allowed)
    foreach(_d IN LISTS _deps)
      get_target_property(_f ${_d} TARVEL3_FOLDER)
      if(_f)
        list(APPEND _allowed ${_f})
      endif()
    endforeach()
    string(APPEND _text "set(LAYER_FOLDER_${_lib} ${_folder})\n")
    string(APPEND _text "set(LAYER_ALLOWED_${_lib} ${_allowed})\n")
  endforeach()
  file(WRITE ${file} "${_text}")
endfunction()
