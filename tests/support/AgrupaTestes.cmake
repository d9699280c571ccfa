# Lists a test program's tests and writes the ctest file that runs them in
# groups: the tests of one suite, in the program's order, up to TAMANHO to a
# group, each group one process (`--gtest_filter` naming its tests). A
# process costs a tenth of a second or more before its first test (the
# libraries, the window system, the database engine), and most tests take
# one or two: groups save that time many times over, and stay small enough
# for ctest to spread them over the cores. Run after each link of the
# program (see dolvero_test in ../CMakeLists.txt):
#   cmake -DPROGRAMA=<exe> -DSAIDA=<file> -DPASTA=<working folder> -DMODELO=<template>
#         -DTAMANHO=<n> -P AgrupaTestes.cmake
foreach(var PROGRAMA SAIDA PASTA MODELO TAMANHO)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${PROGRAMA}" --gtest_list_tests
                WORKING_DIRECTORY "${PASTA}" TIMEOUT 60
                OUTPUT_VARIABLE lista ERROR_VARIABLE erros RESULT_VARIABLE resultado)
if(NOT resultado EQUAL 0)
  file(REMOVE "${SAIDA}")
  message(FATAL_ERROR "${PROGRAMA} --gtest_list_tests failed (${resultado}):\n${lista}\n${erros}")
endif()

# "Suite." lines, each followed by "  Test" lines; either may end in a
# comment ("  # GetParam() = ...").
string(REPLACE ";" "\\;" lista "${lista}")
string(REPLACE "\n" ";" linhas "${lista}")
set(conteudo "")
set(suite "")
set(grupo "")
set(numero 0)

# Writes the group of tests gathered so far, if any.
macro(fecha_grupo)
  list(LENGTH grupo tamanho_grupo)
  if(tamanho_grupo GREATER 0)
    math(EXPR numero "${numero} + 1")
    list(JOIN grupo ":" filtro)
    set(nome "${suite_sem_ponto}:${numero}")
    string(APPEND conteudo
      "add_test([==[${nome}]==] [==[${PROGRAMA}]==] [==[--gtest_filter=${filtro}]==])\n"
      "set_tests_properties([==[${nome}]==] PROPERTIES WORKING_DIRECTORY [==[${PASTA}]==]"
      " ENVIRONMENT QT_QPA_PLATFORM=offscreen"
      " ENVIRONMENT_MODIFICATION [==[DOLVERO_TEST_MODELO=set:${MODELO}]==]"
      " FIXTURES_REQUIRED dolvero_modelo)\n")
    set(grupo "")
  endif()
endmacro()

foreach(linha IN LISTS linhas)
  string(REGEX REPLACE "[ ]*#.*$" "" linha "${linha}")
  if(linha MATCHES "^([^ ].*)\\.$")
    fecha_grupo()
    set(suite "${CMAKE_MATCH_1}")
    set(suite_sem_ponto "${CMAKE_MATCH_1}")
    set(numero 0)
  elseif(linha MATCHES "^  ([^ ]+)$")
    list(APPEND grupo "${suite}.${CMAKE_MATCH_1}")
    list(LENGTH grupo tamanho_grupo)
    if(tamanho_grupo EQUAL TAMANHO)
      fecha_grupo()
    endif()
  endif()
endforeach()
fecha_grupo()

file(WRITE "${SAIDA}" "${conteudo}")
