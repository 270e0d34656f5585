/*
 * Sums each loaded segment's file bytes into code or data by its execute flag, counts memory
 * beyond the file bytes as bss, and measures the loaded span.
 */
#include "elf_segments.h"

#include <elf.h>

namespace imgsize {

Sizes summarize(const sim::arm::ElfLayout& layout) {
  Sizes s;
  for (const sim::arm::ElfSegment& seg : layout.loads) {
    (seg.flags & PF_X ? s.code : s.data) += seg.filesz;
    s.bss += seg.memsz > seg.filesz ? seg.memsz - seg.filesz : 0;
  }
  if (!layout.loads.empty()) s.memory = layout.high - layout.low;
  return s;
}

}  // namespace imgsize
