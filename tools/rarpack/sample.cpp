#include "sample.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace rarpack {

namespace {

struct Random {
  uint64_t state;
  uint64_t next() {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint32_t below(uint32_t n) { return uint32_t(next() % n); }
};

std::vector<std::string> vocabulary(Random& r, int count) {
  static const char* syllables[] = {"ka", "lo", "mi", "ne", "ra", "su", "te", "vo", "an", "el", "or", "is",
                                    "de", "ba", "tri", "por", "sen", "mal", "qu", "ex", "ion", "th", "ing", "er"};
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) {
    std::string w;
    int n = 1 + int(r.below(4));
    for (int k = 0; k < n; ++k) w += syllables[r.below(sizeof(syllables) / sizeof(*syllables))];
    words.push_back(w);
  }
  return words;
}

}  // namespace

std::vector<uint8_t> text_like(size_t size, uint64_t seed) {
  Random r{seed};
  std::vector<std::string> words = vocabulary(r, 4000);
  std::vector<uint8_t> out;
  out.reserve(size + 64);
  size_t line = 0;
  bool capital = true;
  while (out.size() < size) {
    // Skewed choice: low indices are far more common.
    uint32_t a = r.below(uint32_t(words.size())), b = r.below(uint32_t(words.size()));
    std::string w = words[std::min(a, b) * std::min(a, b) / words.size()];
    if (capital) w[0] = char(w[0] - 'a' + 'A');
    capital = false;
    out.insert(out.end(), w.begin(), w.end());
    line += w.size();
    uint32_t p = r.below(100);
    if (p < 8) {
      out.push_back('.');
      capital = true;
    } else if (p < 14) {
      out.push_back(',');
    }
    if (line > 60 + r.below(15)) {
      out.push_back('\n');
      if (r.below(8) == 0) out.push_back('\n');
      line = 0;
    } else {
      out.push_back(' ');
      ++line;
    }
  }
  out.resize(size);
  return out;
}

std::vector<uint8_t> binary_like(size_t size, uint64_t seed) {
  Random r{seed};
  std::vector<uint8_t> out;
  out.reserve(size + 4096);
  uint32_t counter = r.below(1000);
  while (out.size() < size) {
    uint32_t kind = r.below(10);
    size_t n = 256 + r.below(8192);
    if (kind < 3) {  // records of 16 bytes: counter, fixed-point value, flags
      for (size_t k = 0; k < n / 16; ++k) {
        uint32_t v[4] = {counter++, uint32_t(k * 1000 + r.below(50)), 0x00010000u | r.below(4), 0};
        for (uint32_t x : v)
          for (int s = 0; s < 32; s += 8) out.push_back(uint8_t(x >> s));
      }
    } else if (kind < 5) {  // code-like: a few common bytes, many rare ones
      static const uint8_t common[] = {0x8B, 0x45, 0x89, 0xE8, 0x00, 0xFF, 0x48, 0x83, 0xC4, 0x5D, 0xC3, 0x0F};
      for (size_t k = 0; k < n; ++k)
        out.push_back(r.below(4) ? common[r.below(sizeof(common))] : uint8_t(r.next()));
    } else if (kind < 6) {  // noise
      for (size_t k = 0; k < n; ++k) out.push_back(uint8_t(r.next()));
    } else if (out.size() > 4096) {  // a copy of something earlier, near or far
      size_t reach = std::min<size_t>(out.size(), r.below(4) ? 65536 : 4000000);
      size_t from = out.size() - 1 - r.below(uint32_t(reach - 1));
      n = std::min(n, out.size() - from);
      for (size_t k = 0; k < n; ++k) out.push_back(out[from + k]);
    }
  }
  out.resize(size);
  return out;
}

std::vector<uint8_t> crossing_like(size_t size, uint64_t seed, uint32_t ring) {
  // Around each end: noise, so that copies of it match nothing else. Copies after the end take
  // `kSlice` bytes from a little further back each time, all across the end, so that the one
  // source that holds a copy's first bytes whole is the stretch across the end.
  constexpr size_t kHalf = 2000, kFar = 20111, kSlice = 250, kStep = 3, kEvery = 60000;
  constexpr size_t kPeriod = 100, kRepeatFrom = 4 * 257 + 60;  // matches of 257 from there
  Random r{seed};
  std::vector<uint8_t> out = binary_like(size, seed);
  auto noise = [&](size_t from, size_t n) {
    for (size_t i = from; i < from + n && i < size; ++i) out[i] = uint8_t(r.next());
  };
  for (size_t lap = 1; uint64_t(lap) * ring + kHalf < size; ++lap) {
    size_t end = lap * ring;
    if (lap % 2) {  // a copy from far back across the end
      noise(end - kHalf - kFar, 2 * kHalf);
      for (size_t i = end - kHalf; i < end + kHalf; ++i) out[i] = out[i - kFar];
    } else {  // a short repeat across the end, begun so that the match across it starts less
              // than a period before it: both its ends cross
      noise(end - kHalf, 2 * kHalf);
      for (size_t i = end - kRepeatFrom; i < end + kHalf / 2; ++i) out[i] = out[i - kPeriod];
    }
    size_t to = end + kHalf + kEvery / 2;
    for (size_t k = 0; k * kStep < kSlice - 1 && to + kSlice < std::min<size_t>(size, end + ring - kHalf); ++k, to += kEvery)
      for (size_t i = 0; i < kSlice; ++i) out[to + i] = out[end - 1 - k * kStep + i];
  }
  return out;
}

std::vector<uint8_t> wave_like(unsigned channels, size_t frames, uint64_t seed) {
  std::vector<uint8_t> data;
  data.reserve(channels * frames);
  uint32_t noise = uint32_t(seed) | 1;
  for (size_t i = 0; i < frames; ++i)
    for (unsigned c = 0; c < channels; ++c) {
      noise = noise * 1103515245u + 12345u;
      data.push_back(uint8_t(128 + 90 * std::sin(double(i) * (0.01 + 0.004 * c)) + (noise >> 28)));
    }
  return data;
}

}  // namespace rarpack
