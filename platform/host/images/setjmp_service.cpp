// setjmp: the program's stub jumps here with the program's return address and arguments on the
// stack as they were, so jumping on to the C library's _setjmp saves the program's own frame, as
// if the program had called it. A longjmp of the phone (a PNG decoder's error) then returns there.
// The C library is reached through the global offset table, which works in any kind of link.
asm(R"(
  .pushsection .text
  .globl svc_setjmp
  .type svc_setjmp, @function
svc_setjmp:
  call 1f
1:
  popl %ecx
  addl $_GLOBAL_OFFSET_TABLE_+(.-1b), %ecx
  jmp *_setjmp@GOT(%ecx)
  .size svc_setjmp, .-svc_setjmp
  .popsection
)");
