# cmake -DRAIZ=DIR -P CompruebaFormato.cmake: fails, naming the files, when a tracked .cpp or .h
# below DIR is not as the repository's .clang-format writes it (`make format` fixes them).
find_program(KSTV_CLANG_FORMAT clang-format)
if(NOT KSTV_CLANG_FORMAT)
  message(FATAL_ERROR "clang-format not found (make deps installs it)")
endif()
execute_process(COMMAND git ls-files -- "*.cpp" "*.h" WORKING_DIRECTORY ${RAIZ}
  OUTPUT_VARIABLE ficheros RESULT_VARIABLE r ERROR_QUIET)
string(STRIP "${ficheros}" ficheros)
if(r EQUAL 0 AND ficheros)
  string(REPLACE "\n" ";" ficheros "${ficheros}")
else()
  # Not a git checkout of these sources: every source of the repository's own folders.
  file(GLOB_RECURSE ficheros RELATIVE ${RAIZ} ${RAIZ}/src/*.cpp ${RAIZ}/src/*.h ${RAIZ}/tests/*.cpp
    ${RAIZ}/tests/*.h ${RAIZ}/tools/*.cpp ${RAIZ}/tools/*.h ${RAIZ}/bench/*.cpp ${RAIZ}/bench/*.h)
endif()
if(NOT ficheros)
  message(FATAL_ERROR "no sources found below ${RAIZ}")
endif()
execute_process(COMMAND ${KSTV_CLANG_FORMAT} --dry-run --Werror ${ficheros} WORKING_DIRECTORY ${RAIZ}
  RESULT_VARIABLE r ERROR_VARIABLE salida)
if(NOT r EQUAL 0)
  string(REGEX MATCHALL "[^\n]+: error: code should be clang-formatted" mal "${salida}")
  set(lista "")
  foreach(m ${mal})
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error: code should be clang-formatted" "" f "${m}")
    list(APPEND lista "${f}")
  endforeach()
  list(REMOVE_DUPLICATES lista)
  list(JOIN lista "\n  " lista)
  message(FATAL_ERROR "not formatted by .clang-format (run make format):\n  ${lista}")
endif()
list(LENGTH ficheros n)
message(STATUS "format: ${n} files as .clang-format writes them")
