# ex_embed_resources(<target> <NAME> <file> [STRIP_PNG_SIGNATURE] ...)
# Turns files into byte arrays compiled into <target>. Each entry is a symbol
# name, a file under resources/ and an optional STRIP_PNG_SIGNATURE flag that
# drops the 8-byte PNG signature (the image loader puts it back).
# The generated header declares, for every NAME:
#   extern const unsigned char NAME[]; extern const std::size_t NAMESize;
function(ex_embed_resources target)
  set(args ${ARGN})
  set(outDir ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  set(header ${outDir}/embedded_resources.h)
  set(headerText "// Generated from resources/ at build time. Do not edit.\n#pragma once\n#include <cstddef>\n\nnamespace embedded {\n")
  set(sources)
  list(LENGTH args count)
  set(i 0)
  while(i LESS count)
    list(GET args ${i} name)
    math(EXPR i "${i} + 1")
    list(GET args ${i} file)
    math(EXPR i "${i} + 1")
    set(strip OFF)
    if(i LESS count)
      list(GET args ${i} maybeFlag)
      if(maybeFlag STREQUAL "STRIP_PNG_SIGNATURE")
        set(strip ON)
        math(EXPR i "${i} + 1")
      endif()
    endif()
    get_filename_component(absFile ${file} ABSOLUTE)
    set(out ${outDir}/${name}.cpp)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${absFile} -DOUTPUT=${out} -DNAME=${name} -DSTRIP=${strip}
              -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake
      DEPENDS ${absFile} ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake
      COMMENT "Embedding ${file}")
    list(APPEND sources ${out})
    string(APPEND headerText "extern const unsigned char ${name}[];\nextern const std::size_t ${name}Size;\n")
  endwhile()
  string(APPEND headerText "\n}  // namespace embedded\n")
  file(MAKE_DIRECTORY ${outDir})
  file(GENERATE OUTPUT ${header} CONTENT "${headerText}")
  target_sources(${target} PRIVATE ${sources})
  target_include_directories(${target} PUBLIC ${outDir})
endfunction()
