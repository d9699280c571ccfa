# -DDOLVERO_UNITY_BUILD=OFF (with -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON) compiles
# every file alone: a check that each one includes what it uses.
option(DOLVERO_UNITY_BUILD "Compile the libraries' and test programs' files in batches" ON)

# dolvero_lotes(target size): the files of the target in batches of up to
# `size`, each batch one compile that parses the headers once (a unity build).
# Called once the target has all its files (a deferred call, or after the
# folders that add them): the compile definitions of a file may be set after
# its target. A batch is a file of the target's build folder that includes its
# files by their path from the source folder, the same in every clone, so that
# one clone's compiler cache serves another (CMake's own UNITY_BUILD names them
# by absolute path). A file with compile definitions, include folders or
# options of its own, or marked SKIP_UNITY_BUILD_INCLUSION, is compiled alone.
# The files of a batch see each other's file-local names and `using` lines: a
# file-local name is unique in its target.
function(dolvero_lotes target size)
  if(NOT DOLVERO_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(paths "")
  foreach(source IN LISTS sources)
    get_source_file_property(definitions ${source} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
    get_source_file_property(folders ${source} TARGET_DIRECTORY ${target} INCLUDE_DIRECTORIES)
    get_source_file_property(options ${source} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    get_source_file_property(alone ${source} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(source MATCHES "\\.cpp$" AND NOT definitions AND NOT folders AND NOT options AND NOT alone)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${path} NORMALIZE generated)
      if(generated)
        continue()
      endif()
      cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
      list(APPEND paths ${path})
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    endif()
  endforeach()
  # A type of a file's anonymous namespace held by one of its classes is no
  # fault when a batch includes the file.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  # Batches of even size: 10 files in batches of 8 make two batches of 5.
  list(LENGTH paths files)
  math(EXPR batches "(${files} + ${size} - 1) / ${size}")
  if(batches EQUAL 0)
    return()
  endif()
  foreach(number RANGE 1 ${batches})
    math(EXPR first "(${number} - 1) * ${files} / ${batches}")
    math(EXPR length "${number} * ${files} / ${batches} - ${first}")
    list(SUBLIST paths ${first} ${length} batch)
    list(TRANSFORM batch REPLACE "(.+)" "#include \"\\1\"\n")
    list(JOIN batch "" includes)
    set(file ${binary_dir}/${target}_batch${number}.cpp)
    # Written only when it changes, so that a new configure compiles nothing.
    file(CONFIGURE OUTPUT ${file} CONTENT "// One batch of the files of ${target}.\n${includes}" @ONLY)
    target_sources(${target} PRIVATE ${file})
  endforeach()
endfunction()
