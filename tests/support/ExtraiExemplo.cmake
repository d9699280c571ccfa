# Writes the example at the head of a header as code, so that a test compiles
# it as it is written: the first block of comment lines indented as code
# ("//     ..."), blank comment lines ("//") within it kept as blank lines,
# without the comment's marks.
#     cmake -DENTRADA=header -DSAIDA=file -P ExtraiExemplo.cmake
file(READ "${ENTRADA}" texto)
string(REGEX MATCH "\n//     [^\n]*\n(//     [^\n]*\n|//\n)*" bloco "${texto}")
if(NOT bloco)
  message(FATAL_ERROR "${ENTRADA} has no example")
endif()
string(REGEX REPLACE "\n//     " "\n" codigo "${bloco}")
string(REGEX REPLACE "\n//\n" "\n\n" codigo "${codigo}")
string(REGEX REPLACE "\n//\n" "\n\n" codigo "${codigo}")
file(WRITE "${SAIDA}" "// Made from the example at the head of ${ENTRADA}.\n${codigo}")
