# write_if_changed(path content): writes the file only when its content differs, so that what
# depends on it is rebuilt only then.
function(write_if_changed path content)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${path} "${content}")
endfunction()

# compile_objects(OUT var DIR objdir COMPILER cxx FLAGS flag... [DEPENDS file...] WHAT text
#                 SOURCES source...)
# Compiles each source with a compiler other than the project's (the ARM tool chain, clang for
# the fuzz targets) into objdir, keeping its path below the project so that names never clash,
# with header dependencies from depfiles. The objects also depend on a record of the compiler and
# its flags, so that a changed flag rebuilds them (a custom command's own line is not tracked).
function(compile_objects)
  cmake_parse_arguments(C "" "OUT;DIR;COMPILER;WHAT" "FLAGS;DEPENDS;SOURCES" ${ARGN})
  set(flags_record ${C_DIR}/compile-flags.txt)
  write_if_changed(${flags_record} "${C_COMPILER} ${C_FLAGS}")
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
      DEPENDS ${abs} ${C_DEPENDS} ${flags_record}
      DEPFILE ${obj}.d
      COMMENT "Compiling ${rel} ${C_WHAT}"
      VERBATIM)
    list(APPEND objects ${obj})
  endforeach()
  set(${C_OUT} ${objects} PARENT_SCOPE)
endfunction()
