/*
 * Keeps every heap block in a map from its address to its size, owner and kind, allocates with
 * malloc and holds the running total to the limit. injected_failure is asked before each
 * allocation. resize is a fresh alloc, a copy and a release. release_owned frees one image's
 * remaining blocks and names each one for the report.
 */
#include "heap/heap.h"

#include <cstdlib>
#include <cstring>

#include "loader/image.h"

namespace sim {

Heap::~Heap() {
  for (auto& [addr, block] : blocks_) std::free(reinterpret_cast<void*>(addr));
}

bool Heap::injected_failure() {
  if (fail_next_ > 0) {
    --fail_next_;
    return true;
  }
  // fail_after_ counts down the allocations still allowed; at 0 every allocation fails, and at -1
  // none is stopped. fail_after(2) lets two through and fails the third.
  if (fail_after_ == 0) return true;
  if (fail_after_ > 0) --fail_after_;
  return false;
}

void* Heap::alloc(size_t size, int owner, BlockKind kind) {
  if (injected_failure()) return nullptr;
  // Written as used_ > limit_ - size so the sum cannot overflow. With a limit of 100 and 90 bytes
  // in use, a request for 20 bytes is refused.
  if (size > limit_ || used_ > limit_ - size) return nullptr;
  void* p = std::malloc(size ? size : 1);
  if (!p) return nullptr;
  blocks_[reinterpret_cast<uintptr_t>(p)] = HeapBlock{size, owner, kind};
  used_ += size;
  if (used_ > peak_) peak_ = used_;
  return p;
}

bool Heap::release(const void* p) {
  auto it = blocks_.find(reinterpret_cast<uintptr_t>(p));
  if (it == blocks_.end()) return false;
  used_ -= it->second.size;
  std::free(reinterpret_cast<void*>(it->first));
  blocks_.erase(it);
  return true;
}

const HeapBlock* Heap::find(const void* p) const {
  auto it = blocks_.find(reinterpret_cast<uintptr_t>(p));
  return it == blocks_.end() ? nullptr : &it->second;
}

void* Heap::resize(void* p, size_t size) {
  const HeapBlock* old = find(p);
  if (!old) return nullptr;
  HeapBlock copy = *old;
  // The new block is taken while the old one still counts, so growing a 60-byte block to 50 under
  // a limit of 100 needs 110 and fails, leaving p as it was.
  void* q = alloc(size, copy.owner, copy.kind);
  if (!q) return nullptr;
  std::memcpy(q, p, copy.size < size ? copy.size : size);
  release(p);
  return q;
}

std::vector<std::pair<const void*, HeapBlock>> Heap::owned_by(int owner) const {
  std::vector<std::pair<const void*, HeapBlock>> out;
  for (const auto& [addr, block] : blocks_)
    if (block.owner == owner) out.emplace_back(reinterpret_cast<const void*>(addr), block);
  return out;
}

std::vector<std::string> Heap::release_owned(const Image& image) {
  std::vector<std::string> left;
  // owned_by returns a copy, so release can erase from blocks_ inside this loop.
  for (auto& [addr, block] : owned_by(image.id)) {
    left.push_back((block.kind == BlockKind::WideString ? "wide string of " : "block of ") + std::to_string(block.size) +
                   " bytes");
    release(addr);
  }
  return left;
}

}  // namespace sim
