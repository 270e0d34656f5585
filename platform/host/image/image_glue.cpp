// Linked into every host image: how the program's code reaches the simulated phone.
// Each service is a stub that jumps through the image's own pointer to the phone's table, at the
// slot of its number; a jump keeps the caller's stack as it is, so variadic services and setjmp
// work like any other. Each stub has its own section so that the linker keeps only those called.
#include <firmware.h>

extern "C" {
__attribute__((visibility("hidden"))) void* const* phone_services;

// The loader calls this before main.
__attribute__((visibility("default"))) void phone_bind(void* const* table) { phone_services = table; }
}

#define SVC(num, ref, ret, name, params)                                   \
  asm(".section .text.svc." #name ",\"ax\",@progbits\n"                    \
      ".globl " #name "\n"                                                 \
      ".hidden " #name "\n"                                                \
      ".type " #name ",@function\n" #name ":\n"                            \
      "  call 1f\n"                                                        \
      "1: popl %eax\n"                                                     \
      "  addl $_GLOBAL_OFFSET_TABLE_+(.-1b), %eax\n"                       \
      "  movl phone_services@GOTOFF(%eax), %eax\n"                         \
      "  jmp *(" #num ")*4(%eax)\n"                                        \
      ".size " #name ", .-" #name "\n"                                     \
      ".previous\n");
#include "../../services/services.def"
#undef SVC
