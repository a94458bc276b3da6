# Writes the build stamp's source at build time: cmake -DFUENTES=<source folder> -DSALIDA=<.cpp>
# -DFECHA_CONFIGURACION=<text> -P SelloVersion.cmake
#
# The stamp is "Kestrovan HD <commit> <date>": the sources' commit and its date (UTC), or the date
# SOURCE_DATE_EPOCH gives. It is stored scrambled (each byte exclusive-or 0xA7, as the program reads
# it) in a 140-byte block. Without git the block is all '_' and the program shows its plain red
# line, dated SOURCE_DATE_EPOCH or, failing that, the time the build was configured. The file is
# rewritten only when its text changes, so a build at the same commit recompiles nothing.
cmake_minimum_required(VERSION 3.25)

set(tamano 140)
set(clave 167) # 0xA7, kClaveSello

set(commit "")
set(segundos "")
find_program(git_programa git)
if(git_programa)
  execute_process(COMMAND ${git_programa} -C ${FUENTES} log -1 --format=%h%n%ct
    OUTPUT_VARIABLE salida_git ERROR_QUIET RESULT_VARIABLE resultado_git OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(resultado_git EQUAL 0 AND salida_git MATCHES "^([0-9a-f]+)\n([0-9]+)$")
    set(commit ${CMAKE_MATCH_1})
    set(segundos ${CMAKE_MATCH_2})
  endif()
endif()

# string(TIMESTAMP) formats SOURCE_DATE_EPOCH when it is set: the builder's own date wins.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT segundos STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} ${segundos})
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  string(TIMESTAMP fecha "%Y-%m-%d %H:%M UTC" UTC)
else()
  set(fecha "${FECHA_CONFIGURACION}")
endif()

set(bytes "")
if(NOT commit STREQUAL "")
  set(texto "Kestrovan HD ${commit} ${fecha}")
  string(LENGTH "${texto}" largo)
  if(largo GREATER 139)
    string(SUBSTRING "${texto}" 0 139 texto)
  endif()
  string(HEX "${texto}" hex)
  string(LENGTH "${hex}" largo_hex)
  set(i 0)
  set(n 0)
  while(i LESS largo_hex)
    string(SUBSTRING "${hex}" ${i} 2 par)
    math(EXPR b "0x${par} ^ ${clave}" OUTPUT_FORMAT HEXADECIMAL)
    string(APPEND bytes "${b}, ")
    math(EXPR i "${i} + 2")
    math(EXPR n "${n} + 1")
  endwhile()
  # The terminating zero and the rest of the block: scrambled zeros.
  while(n LESS tamano)
    string(APPEND bytes "0xa7, ")
    math(EXPR n "${n} + 1")
  endwhile()
else()
  foreach(n RANGE 1 ${tamano})
    string(APPEND bytes "'_', ")
  endforeach()
endif()

set(fuente "// Made by tools/SelloVersion.cmake at build time.
#include \"Main/SelloVersion.h\"

const uint8_t g_BloqueSello[kTamanoSello] = {${bytes}};
const char g_FechaSello[] = \"${fecha}\";
")

set(temporal "${SALIDA}.nuevo")
file(WRITE "${temporal}" "${fuente}")
# Copied only when different: an unchanged stamp leaves the file's time alone.
file(COPY_FILE "${temporal}" "${SALIDA}" ONLY_IF_DIFFERENT)
file(REMOVE "${temporal}")
