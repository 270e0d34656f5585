// The phone's heap: limited in size, every block accounted to the program that asked for it,
// and failures a test can inject so that the programs' out-of-memory paths really run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cleanup.h"

namespace sim {

enum class BlockKind { Block, WideString, Phone };

struct HeapBlock {
  size_t size = 0;
  int owner = 0;  // image id, 0 for the phone itself
  BlockKind kind = BlockKind::Block;
};

class Heap : public ImageResources {
 public:
  explicit Heap(size_t limit) : limit_(limit) {}
  ~Heap();

  // nullptr when the heap is exhausted or a failure was injected.
  void* alloc(size_t size, int owner, BlockKind kind = BlockKind::Block);
  // false when p is not a live block.
  bool release(const void* p);
  const HeapBlock* find(const void* p) const;
  void* resize(void* p, size_t size);

  size_t used() const { return used_; }
  // The most in use at once since the heap was made or the peak was last reset.
  size_t peak() const { return peak_; }
  void reset_peak() { peak_ = used_; }
  size_t limit() const { return limit_; }
  void set_limit(size_t limit) { limit_ = limit; }

  // The next `count` allocations fail.
  void fail_next(int count = 1) { fail_next_ = count; }
  // After `ok` more successful allocations, every allocation fails until cleared.
  void fail_after(int ok) { fail_after_ = ok; }
  void clear_failures() { fail_next_ = 0; fail_after_ = -1; }

  // Blocks an image still owns, address and block.
  std::vector<std::pair<const void*, HeapBlock>> owned_by(int owner) const;
  // Frees the blocks the image still owns: "block of N bytes", "wide string of N bytes".
  std::vector<std::string> release_owned(const Image& image) override;

 private:
  bool injected_failure();

  size_t limit_;
  size_t used_ = 0;
  size_t peak_ = 0;
  int fail_next_ = 0;
  int fail_after_ = -1;
  std::map<uintptr_t, HeapBlock> blocks_;
};

}  // namespace sim
