# remove_stale_images(DIR dir SUFFIX suffix NAMES name...): removes every dir/<name><suffix> whose
# name is not listed. An image the build no longer makes (a program renamed, removed or moved to
# another folder) would otherwise stay where the phone looks for images by name, and could stand
# in for the one built now: the phone takes the first folder that has it.
function(remove_stale_images)
  cmake_parse_arguments(S "" "DIR;SUFFIX" "NAMES" ${ARGN})
  file(GLOB images LIST_DIRECTORIES false "${S_DIR}/*${S_SUFFIX}")
  foreach(image IN LISTS images)
    cmake_path(GET image STEM LAST_ONLY name)
    if(NOT name IN_LIST S_NAMES)
      message(STATUS "Removing ${image}: no longer built")
      file(REMOVE "${image}")
    endif()
  endforeach()
endfunction()
