// Linked into every phone image: each firmware service is a software interrupt with the
// service's number, which the firmware's handler turns into the call (or, for 0x8000 + n, into
// the address or value of service n's object) and returns to the instruction after it. The
// caller's registers and stack reach the firmware untouched, so variadic services and setjmp
// need nothing special. One section per stub: --gc-sections keeps only the services an image
// calls, which is what the service scan of an image reports.

#include "platform/services/swi_numbers.h"

#define SWI_TEXT_(x) #x
#define SWI_TEXT(x) SWI_TEXT_(x)

#define SVC(num, ref, ret, name, params)                     \
  asm(".section .text.svc." #name ",\"ax\",%progbits\n"      \
      ".arm\n"                                               \
      ".p2align 2\n"                                         \
      ".globl " #name "\n"                                   \
      ".hidden " #name "\n"                                  \
      ".type " #name ",%function\n" #name ":\n"              \
      "  swi " SWI_TEXT(SWI_NUMBER(name, num)) "\n"          \
      "  bx lr\n"                                            \
      ".size " #name ", .-" #name "\n"                       \
      ".previous\n");
#include "platform/services/services.def"
#undef SVC
