# compile_objects(OUT var DIR objdir COMPILER cxx FLAGS flag... [DEPENDS file...] WHAT text
#                 SOURCES source...)
# Compiles each source with a compiler other than the project's (the ARM tool chain, clang for
# the fuzz targets) into objdir, keeping its path below the project so that names never clash,
# with header dependencies from depfiles.
function(compile_objects)
  cmake_parse_arguments(C "" "OUT;DIR;COMPILER;WHAT" "FLAGS;DEPENDS;SOURCES" ${ARGN})
  set(objects)
  foreach(src ${C_SOURCES})
    get_filename_component(abs ${src} ABSOLUTE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
    string(REPLACE "../" "__/" rel ${rel})
    set(obj ${C_DIR}/${rel}.o)
    get_filename_component(dir ${obj} DIRECTORY)
    add_custom_command(OUTPUT ${obj}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${C_COMPILER} ${C_FLAGS} -MD -MF ${obj}.d -c ${abs} -o ${obj}
      DEPENDS ${abs} ${C_DEPENDS}
      DEPFILE ${obj}.d
      COMMENT "Compiling ${rel} ${C_WHAT}"
      VERBATIM)
    list(APPEND objects ${obj})
  endforeach()
  set(${C_OUT} ${objects} PARENT_SCOPE)
endfunction()
