# Fails when a source file includes a header of a layer it may not use.
# Every library of the project depends on the check_layers target, so the
# check runs before anything compiles, whichever target is built.
#
#   layer                  may include (besides itself)
#   base                   -
#   web                    base
#   regex                  base web
#   ui/gfx                 base
#   ui/core                base ui/gfx
#   ui/controls/display    base ui/gfx ui/core
#   ui/controls/buttons    base ui/gfx ui/core
#   ui/controls/scroll_bar base ui/gfx ui/core
#   ui/controls/list       ... ui/controls/scroll_bar
#   ui/controls/menu       ... ui/controls/buttons
#   ui/controls/edit       ... ui/controls/scroll_bar ui/controls/menu
#                              ui/controls/buttons
#   ui/controls/msg_box    ... ui/controls/buttons ui/controls/display
#   ui/host                base ui/gfx ui/core ui/controls/*
#   app/search             base web regex
#   app                    everything above, but not tests or bench
cmake_minimum_required(VERSION 3.20)
set(ui_below "base;ui/gfx;ui/core")
set(families "ui/controls/display;ui/controls/buttons;ui/controls/scroll_bar;ui/controls/list;ui/controls/menu;ui/controls/edit;ui/controls/msg_box")

set(allowed_base "")
set(allowed_web "base")
set(allowed_regex "base;web")
set(allowed_ui_gfx "base")
set(allowed_ui_core "base;ui/gfx")
set(allowed_ui_controls_display "${ui_below}")
set(allowed_ui_controls_buttons "${ui_below}")
set(allowed_ui_controls_scroll_bar "${ui_below}")
set(allowed_ui_controls_list "${ui_below};ui/controls/scroll_bar")
set(allowed_ui_controls_menu "${ui_below};ui/controls/buttons")
set(allowed_ui_controls_edit "${ui_below};ui/controls/scroll_bar;ui/controls/menu;ui/controls/buttons")
set(allowed_ui_controls_msg_box "${ui_below};ui/controls/buttons;ui/controls/display")
set(allowed_ui_host "${ui_below};${families}")
set(allowed_app_search "base;web;regex")
set(allowed_app "base;web;regex;${ui_below};${families};ui/host;app/search")

# Longer folders first, so that a file of app/search is not taken for app.
set(layers base web regex ui/gfx ui/core ${families} ui/host app/search app)
set(project_folders ${layers} ui/controls tests bench)

function(layer_of path result)
  set(found "")
  foreach(folder ${project_folders})
    string(FIND "${path}" "${folder}/" at)
    if(at EQUAL 0)
      set(found "${folder}")
      break()
    endif()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

set(violations "")
set(seen_sources "")
foreach(layer ${layers})
  string(REPLACE "/" "_" key "${layer}")
  set(allowed "${allowed_${key}};${layer}")
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(source ${sources})
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
    layer_of("${shown}" own_layer)
    if(NOT own_layer STREQUAL layer)
      continue()  # belongs to a deeper folder listed separately
    endif()
    file(STRINGS "${source}" includes REGEX "^#include \"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" path "${line}")
      layer_of("${path}" target_layer)
      if(target_layer AND NOT target_layer IN_LIST allowed)
        string(APPEND violations "  ${shown} (${layer}) includes ${path} (${target_layer})\n")
      endif()
    endforeach()
  endforeach()
endforeach()
# A source straight in ui/controls/ belongs to no family.
file(GLOB loose "${SOURCE_DIR}/ui/controls/*.h" "${SOURCE_DIR}/ui/controls/*.cpp")
foreach(source ${loose})
  file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
  string(APPEND violations "  ${shown} is in ui/controls/ but in no family folder\n")
endforeach()
if(violations)
  message(FATAL_ERROR "Includes across layers that the layering forbids:\n${violations}")
endif()
