# add_phone_program(Name SOURCES a.cpp ... [MATH] [TESTS t.cpp ...] [TEST_SHARDS n])
# A program of the suite: its host image build/host/<Name>.so, its GoogleTest program, and its
# phone image build/phone/<Name>.elf. TEST_SHARDS splits a long test program into n processes
# that run side by side (tests.cmake). MATH links the C math functions (firmware/math.h) into
# both images: the host's math library, and the tool chain's on the phone. The build's list of
# the suite's programs is the global property PHONE_PROGRAMS (and build/phone/programs.txt).
#
# add_test_program(Name SOURCES a.cpp ... [MATH])
# A program that only the tests start (probes of the phone or of a program's parts): host image
# build/host/<Name>.so, phone image build/phone/tests/<Name>.elf, listed in TEST_PROGRAMS only.

# Program code is phone code: freestanding, no exceptions, no RTTI, no C library. Floating point
# goes through SSE so that every operation is rounded to its type as on the phone (the x87 unit
# would keep excess precision and change results at the edges).
set(PHONE_CODE_FLAGS
  -ffreestanding -fno-builtin -fno-exceptions -fno-rtti -fno-threadsafe-statics
  -fno-stack-protector -fno-asynchronous-unwind-tables -fvisibility=hidden -fPIC
  -msse2 -mfpmath=sse
  # The phone has no vector unit, and under qemu vector code runs as slow helper calls.
  -fno-tree-vectorize
  # Tables handed to the firmware name only the slots a program fills.
  -Wno-missing-field-initializers)

function(phone_code_target target)
  target_compile_options(${target} PRIVATE ${PHONE_CODE_FLAGS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/include ${PROJECT_SOURCE_DIR})
endfunction()

# --- The phone build: the ARM tool chain, called directly, so the host's -m32 set-up stays as it is.
find_program(PHONE_CXX arm-none-eabi-g++ REQUIRED)
find_program(PHONE_AR arm-none-eabi-ar REQUIRED)
set(PHONE_OUT ${CMAKE_BINARY_DIR}/phone)
# The runtime every image links: the frame, the service stubs and the compiler helpers.
set(PHONE_RUNTIME ${PHONE_OUT}/lib/libphone_runtime.a)

set(PHONE_ARCH_FLAGS -marm -mcpu=arm926ej-s)
set(PHONE_CXX_FLAGS ${PHONE_ARCH_FLAGS}
  -std=c++20 -Os -Wall -Wextra -Wno-missing-field-initializers -funsigned-char
  -ffreestanding -fno-builtin -fno-exceptions -fno-rtti -fno-threadsafe-statics
  -fno-unwind-tables -fno-asynchronous-unwind-tables
  -fPIE -include ${PROJECT_SOURCE_DIR}/platform/phone/hidden_symbols.h
  # One section per function and object, so that the link drops what nothing uses.
  -ffunction-sections -fdata-sections
  -I${PROJECT_SOURCE_DIR}/platform/include -I${PROJECT_SOURCE_DIR})
set(PHONE_LINK_FLAGS ${PHONE_ARCH_FLAGS}
  -pie -Wl,--no-dynamic-linker -nostdlib -Wl,--gc-sections -Wl,-e,main
  # What a program exports on purpose (a test program's entry points) stays, as in the host image.
  -Wl,--gc-keep-exported
  # The loader places the segments in one block: no page-sized gap between code and data.
  -Wl,-z,max-page-size=4 -Wl,-z,common-page-size=4
  -Wl,--strip-debug)

include(${CMAKE_CURRENT_LIST_DIR}/compile_objects.cmake)

# phone_objects(out_var objdir source...): compiles each source for the phone into objdir.
function(phone_objects out_var objdir)
  compile_objects(OUT objects DIR ${objdir} COMPILER ${PHONE_CXX} FLAGS ${PHONE_CXX_FLAGS}
    WHAT "for the phone" SOURCES ${ARGN})
  set(${out_var} ${objects} PARENT_SCOPE)
endfunction()

# add_phone_runtime(source...): the archive PHONE_RUNTIME, built by the target phone_runtime.
function(add_phone_runtime)
  phone_objects(objects ${PHONE_OUT}/obj/runtime ${ARGN})
  # A source taken out of the list rebuilds the archive without it.
  set(members_record ${PHONE_OUT}/obj/runtime/members.txt)
  write_if_changed(${members_record} "${objects}")
  add_custom_command(OUTPUT ${PHONE_RUNTIME}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PHONE_OUT}/lib
    COMMAND ${CMAKE_COMMAND} -E rm -f ${PHONE_RUNTIME}
    COMMAND ${PHONE_AR} rcs ${PHONE_RUNTIME} ${objects}
    DEPENDS ${objects} ${members_record}
    COMMENT "Archiving the phone runtime"
    VERBATIM)
  add_custom_target(phone_runtime DEPENDS ${PHONE_RUNTIME})
endfunction()

# Every phone image, for what reads them all.
add_custom_target(phone_images)

# The phone image <dir>/<name>.elf, built by the target <name>_phone.
# add_phone_image(name DIR dir SOURCES source... [LIBS -lx ...])
function(add_phone_image name)
  cmake_parse_arguments(I "" "DIR" "SOURCES;LIBS" ${ARGN})
  phone_objects(objects ${PHONE_OUT}/obj/${name} ${I_SOURCES})
  set(elf ${I_DIR}/${name}.elf)
  # A changed link flag, library or list of objects relinks the image.
  set(link_record ${PHONE_OUT}/obj/${name}/link.txt)
  write_if_changed(${link_record} "${PHONE_CXX} ${PHONE_LINK_FLAGS} ${I_LIBS} ${objects}")
  add_custom_command(OUTPUT ${elf}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${I_DIR}
    COMMAND ${PHONE_CXX} ${PHONE_LINK_FLAGS} ${objects}
            -Wl,--start-group ${I_LIBS} ${PHONE_RUNTIME} -lgcc -Wl,--end-group -o ${elf}
    DEPENDS ${objects} ${PHONE_RUNTIME} ${link_record}
    COMMENT "Linking the phone image ${name}.elf"
    VERBATIM)
  add_custom_target(${name}_phone ALL DEPENDS ${elf})
  add_dependencies(${name}_phone phone_runtime)
  add_dependencies(phone_images ${name}_phone)
endfunction()

# discover_phone_tests(target [WORKING_DIRECTORY dir] [SHARDS n]): registers a GoogleTest program
# that starts programs in the simulated phone (tests.cmake), twice: on the host images (label
# "programs"), and on the phone images (PHONE_BUILD=arm, named "arm:<target>", label "arm").
function(discover_phone_tests target)
  cmake_parse_arguments(D "" "WORKING_DIRECTORY;SHARDS" "" ${ARGN})
  add_gtest_binary(${target} WORKING_DIRECTORY ${D_WORKING_DIRECTORY} SHARDS ${D_SHARDS} LABELS programs)
  add_gtest_binary(${target} WORKING_DIRECTORY ${D_WORKING_DIRECTORY} SHARDS ${D_SHARDS} LABELS arm
    PREFIX "arm:" ENVIRONMENT PHONE_BUILD=arm)
  # The sanitized configuration runs the host images only.
  if(NOT PHONE_SANITIZE)
    add_dependencies(${target} phone_images)
  endif()
endfunction()

# Every host image is linked at its own 1 MiB place in the lower half of the phone's program
# window (0xA8000000-0xAFFFFFFF, where the phone tells a daemon by its descriptor's address), in
# the order the images are defined; the host's loader maps an image there when the place is free.
# The simulated phone's loader moves a second copy, or an image whose place is taken, to a free
# place in the window, the upper half first (platform/host/loader/rebase.h).
function(host_image_place name)
  get_property(count GLOBAL PROPERTY HOST_IMAGE_COUNT)
  if(NOT count)
    set(count 0)
  endif()
  if(count GREATER_EQUAL 64)
    message(FATAL_ERROR "${name}: the 64 places for host images are taken; give each a smaller place here")
  endif()
  math(EXPR address "0xA8000000 + ${count} * 0x100000" OUTPUT_FORMAT HEXADECIMAL)
  target_link_options(${name} PRIVATE -Wl,-Ttext-segment=${address})
  math(EXPR count "${count} + 1")
  set_property(GLOBAL PROPERTY HOST_IMAGE_COUNT ${count})
endfunction()

# Both images of a program; the phone image into `dir`.
function(add_program_images name dir math)
  add_library(${name} MODULE ${ARGN} $<TARGET_OBJECTS:host_image_glue>)
  phone_code_target(${name})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so")
  # Binds to nothing of the host: every outside call is a service stub of the image itself
  # (sanitized, the sanitizers' run-time too, which the phone brings).
  target_link_options(${name} PRIVATE -nostdlib -Wl,--gc-sections $<$<NOT:$<BOOL:${PHONE_SANITIZE}>>:-Wl,-z,defs>)
  target_link_libraries(${name} PRIVATE frame_host gcc)
  host_image_place(${name})
  set(phone_libs)
  if(math)
    # The one dynamic binding a host image may have.
    target_link_libraries(${name} PRIVATE m)
    set(phone_libs -lm)
  endif()
  add_phone_image(${name} DIR ${dir} SOURCES ${ARGN} LIBS ${phone_libs})
endfunction()

function(add_test_program name)
  cmake_parse_arguments(P "MATH" "" "SOURCES" ${ARGN})
  add_program_images(${name} ${PHONE_OUT}/tests "${P_MATH}" ${P_SOURCES})
  set_property(GLOBAL APPEND PROPERTY TEST_PROGRAMS ${name})
endfunction()

function(add_phone_program name)
  cmake_parse_arguments(P "MATH" "TEST_SHARDS" "SOURCES;TESTS" ${ARGN})
  add_program_images(${name} ${PHONE_OUT} "${P_MATH}" ${P_SOURCES})
  set_property(GLOBAL APPEND PROPERTY PHONE_PROGRAMS ${name})

  if(P_TESTS)
    add_executable(${name}_tests ${P_TESTS})
    target_link_libraries(${name}_tests PRIVATE phonesim phone_testing GTest::gtest_main)
    add_dependencies(${name}_tests ${name})
    discover_phone_tests(${name}_tests WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests SHARDS ${P_TEST_SHARDS})
  endif()
endfunction()
