# ex_glob_library(<name> <dir>...): a static library of every .cpp in the given
# folders. Files are globbed so that adding a source needs no list edit.
function(ex_glob_library name)
  set(sources)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${empty} "// ${name} has no sources yet.\n")
    set(sources ${empty})
  endif()
  add_library(${name} STATIC ${sources})
  # The include-layer check runs before any library of the project compiles.
  if(TARGET check_layers)
    add_dependencies(${name} check_layers)
  endif()
endfunction()
