# Fails when a source file includes a header of a layer above its own.
# Run as part of every build (target check_layers), so an upward include
# stops the build at once.
#
#   layer        may include
#   base         base
#   web          base web
#   regex        base web regex
#   ui/gfx       base ui/gfx
#   ui/core      base ui/gfx ui/core
#   ui/controls  base ui/gfx ui/core ui/controls
#   ui/host      base ui/gfx ui/core ui/controls ui/host
#   app          everything above, but not tests or bench
cmake_minimum_required(VERSION 3.20)
set(allowed_base "base")
set(allowed_web "base;web")
set(allowed_regex "base;web;regex")
set(allowed_ui_gfx "base;ui/gfx")
set(allowed_ui_core "base;ui/gfx;ui/core")
set(allowed_ui_controls "base;ui/gfx;ui/core;ui/controls")
set(allowed_ui_host "base;ui/gfx;ui/core;ui/controls;ui/host")
set(allowed_app "base;web;regex;ui/gfx;ui/core;ui/controls;ui/host;app")
set(project_folders "base;web;regex;ui/gfx;ui/core;ui/controls;ui/host;app;tests;bench")

set(violations "")
foreach(layer base web regex ui/gfx ui/core ui/controls ui/host app)
  string(REPLACE "/" "_" key "${layer}")
  set(allowed "${allowed_${key}}")
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^#include \"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" path "${line}")
      set(target_layer "")
      foreach(folder ${project_folders})
        string(FIND "${path}" "${folder}/" at)
        if(at EQUAL 0)
          set(target_layer "${folder}")
          break()
        endif()
      endforeach()
      if(target_layer AND NOT target_layer IN_LIST allowed)
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
        string(APPEND violations "  ${shown} (${layer}) includes ${path} (${target_layer})\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "Upward includes between layers:\n${violations}")
endif()
