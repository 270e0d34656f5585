# cmake -DWORK=dir -P stale_images_test.cmake: a build folder with images of an earlier layout
# keeps only the images the build makes now, each in its own folder.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/stale_images.cmake)

file(REMOVE_RECURSE ${WORK})
foreach(file phone/Tallyra.elf phone/Probe.elf phone/Gone.elf phone/programs.txt phone/tests/Probe.elf
             phone/tests/Tallyra.elf host/Probe.so host/Gone.so host/phone)
  file(WRITE ${WORK}/${file} "image\n")
endforeach()

remove_stale_images(DIR ${WORK}/phone SUFFIX .elf NAMES Tallyra)
remove_stale_images(DIR ${WORK}/phone/tests SUFFIX .elf NAMES Probe)
remove_stale_images(DIR ${WORK}/host SUFFIX .so NAMES Tallyra Probe)

set(kept phone/Tallyra.elf phone/programs.txt phone/tests/Probe.elf host/Probe.so host/phone)
set(gone phone/Probe.elf phone/Gone.elf phone/tests/Tallyra.elf host/Gone.so)
foreach(file IN LISTS kept)
  if(NOT EXISTS ${WORK}/${file})
    message(SEND_ERROR "${file} was removed, though the build makes it (or it is no image)")
  endif()
endforeach()
foreach(file IN LISTS gone)
  if(EXISTS ${WORK}/${file})
    message(SEND_ERROR "${file} is left, though the build no longer makes it there")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
