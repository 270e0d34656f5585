// dictionary_bench: how long the dictionary takes to look a word up in a part not loaded yet
// (cold: the part is unpacked) and in the cached part (warm), against decoding the same LZMA
// stream with liblzma directly; and the peak of the phone's heap for a cold lookup.
//
// The lookups run in the simulated phone as a person makes them: the word typed, the centre key
// pressed and released, the dialog drawn again. "redraw" is the same key round with a key the
// dialog ignores, so cold - redraw is the lookup itself.
#include <lzma.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <firmware/constants.h>

#include "widgets/input_dialog.h"
#include "phone.h"
#include "sevenzip_writer.h"
#include "svc.h"
#include "tasks/tasks.h"
#include "text/codepage.h"
#include "text/wide.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A word list of five parts of about `part_bytes` each; the words of part i start with
// `initials[i]`.
struct WordList {
  sevenzip::Archive archive;
  std::string bytes;
  std::vector<std::string> last_word, last_answer;  // per part: the walk's worst case
};

WordList make_word_list(size_t part_bytes) {
  const char initials[] = "adgps";
  WordList list;
  for (int part = 0; part < 5; ++part) {
    std::string data, word, answer;
    for (int n = 0; data.size() < part_bytes; ++n) {
      char number[16];
      std::snprintf(number, sizeof number, "%06d", n);
      word = std::string(1, initials[part]) + "slovo" + number;
      answer = "translation " + std::string(number) + ", meaning, sense";
      data += word + '\0' + answer + '\0';
    }
    list.archive.folders.push_back(sevenzip::Folder{{data}});
    list.last_word.push_back(word);
    list.last_answer.push_back(answer);
  }
  list.archive.encoded_header = true;
  list.bytes = sevenzip::write(list.archive);
  return list;
}

// The stream of part i and its unpacked size.
struct Stream {
  std::string packed;
  size_t unpacked;
};

Stream stream_of(const WordList& list, int part) {
  sevenzip::Layout layout = sevenzip::layout(list.archive);
  return Stream{list.bytes.substr(layout.offsets[part], layout.packed_sizes[part]),
                list.archive.folders[part].files[0].size()};
}

// liblzma on its own, with the settings of the phone's decoder, into a new buffer as un7z does.
void raw_decode(const Stream& s) {
  lzma_options_lzma options{};
  options.lc = 3;
  options.pb = 2;
  options.dict_size = std::max<uint32_t>(uint32_t(s.unpacked), LZMA_DICT_SIZE_MIN);
  options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
  options.ext_size_low = uint32_t(s.unpacked);
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  size_t in_pos = 0, out_pos = 0;
  std::unique_ptr<uint8_t[]> out(new uint8_t[s.unpacked]);
  if (lzma_raw_buffer_decode(filters, nullptr, reinterpret_cast<const uint8_t*>(s.packed.data()), &in_pos,
                             s.packed.size(), out.get(), &out_pos, s.unpacked) != LZMA_OK)
    throw std::runtime_error("raw decode failed");
}

class DictionaryPhone {
 public:
  DictionaryPhone(const std::string& word_list, size_t heap) {
    char pattern[] = "/tmp/dictionary-bench-XXXXXX";
    drives_ = mkdtemp(pattern);
    fs::create_directories(drives_ + "/0/ZBin");
    fs::create_directories(drives_ + "/4");
    std::ofstream(drives_ + "/0/ZBin/dictionary.dic", std::ios::binary) << word_list;
    sim::PhoneOptions options;
    options.drives = drives_;
    options.images = PHONE_HOST_DIR;
    options.heap = heap;
    phone_ = std::make_unique<sim::Phone>(options);
    phone_->start("dictionary", nullptr);
  }
  ~DictionaryPhone() {
    phone_.reset();
    fs::remove_all(drives_);
  }

  sim::Phone& phone() { return *phone_; }
  // The dictionary's CSM beside the phone's own two.
  bool running() const { return phone_->tasks().csms().size() == 3; }

  void type(const std::string& word) {
    EDITCONTROL ec;
    svc_ExtractEditControl(phone_->tasks().top_gui(), 2, &ec);
    sim::ws_assign(ec.pWS, u"");
    svc_StoreEditControl(phone_->tasks().top_gui(), 2, &ec);
    sim::type_text(*phone_, sim::utf16_from_cp1251(word));
  }

  std::string answer() {
    EDITCONTROL ec;
    if (!svc_ExtractEditControl(phone_->tasks().top_gui(), 4, &ec)) return {};
    return sim::cp1251_from_utf16(sim::ws_text(ec.pWS));
  }

 private:
  std::string drives_;
  std::unique_ptr<sim::Phone> phone_;
};

// Times of several actions taken in turn, round after round, so that a change in the host's
// load falls on all of them alike; the median of each, so that a disturbed round does not count.
class Rounds {
 public:
  void time(size_t which, const std::function<void()>& action) {
    if (samples_.size() <= which) samples_.resize(which + 1);
    auto start = Clock::now();
    action();
    samples_[which].push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  double median(size_t which) {
    std::vector<double>& t = samples_[which];
    std::nth_element(t.begin(), t.begin() + long(t.size() / 2), t.end());
    return t[t.size() / 2];
  }

 private:
  std::vector<std::vector<double>> samples_;
};

// The smallest heap with which the phone starts the dictionary and makes a cold lookup.
size_t peak_heap(const WordList& list) {
  auto works = [&](size_t heap) {
    DictionaryPhone d(list.bytes, heap);
    if (!d.running()) return false;
    d.type(list.last_word[4]);
    d.controls().key(ENTER_BUTTON);
    return d.answer() == list.last_answer[4];
  };
  size_t low = 0, high = 16u << 20;
  while (high - low > 64) {
    size_t mid = (low + high) / 2;
    (works(mid) ? high : low) = mid;
  }
  return high;
}

void measure(const char* name, size_t part_bytes, int count) {
  WordList list = make_word_list(part_bytes);
  const Stream streams[5] = {{}, stream_of(list, 1), {}, stream_of(list, 3), {}};
  DictionaryPhone d(list.bytes, 64u << 20);
  if (!d.running()) throw std::runtime_error("the dictionary did not start");
  size_t before = d.phone().heap().used();
  for (int part : {1, 3}) {
    d.type(list.last_word[part]);
    d.controls().key(ENTER_BUTTON);
    if (d.answer() != list.last_answer[part]) throw std::runtime_error("a lookup gave a wrong answer");
  }
  enum { kRaw, kCold, kWarm, kRedraw };
  Rounds rounds;
  for (int i = 0; i < count; ++i) {
    // Parts 1 and 3 in turn: every cold lookup unpacks.
    int part = i % 2 ? 3 : 1;
    rounds.time(kRaw, [&] { raw_decode(streams[part]); });
    d.type(list.last_word[part]);
    rounds.time(kCold, [&] { d.controls().key(ENTER_BUTTON); });
    rounds.time(kWarm, [&] { d.controls().key(ENTER_BUTTON); });
    rounds.time(kRedraw, [&] { d.controls().key(GREEN_BUTTON); });
  }
  double raw = rounds.median(kRaw), cold = rounds.median(kCold), warm = rounds.median(kWarm),
         redraw = rounds.median(kRedraw);
  size_t peak = peak_heap(list);

  std::printf("%-8s %8zu -> %8zu %11.0f %11.0f %11.0f %11.0f %8.2f %13.2f %10zu %10zu\n", name,
              streams[1].packed.size(), streams[1].unpacked, raw, cold, warm, redraw, cold / raw, (cold - redraw) / raw,
              before, peak);
}

}  // namespace

int main() {
  std::printf("times in microseconds per lookup; heap in bytes (the phone's accounting)\n");
  std::printf("%-8s %20s %11s %11s %11s %11s %8s %13s %10s %10s\n", "list", "part packed->unpacked", "raw decode",
              "cold", "warm", "redraw", "cold/raw", "(cold-redraw)", "heap idle", "peak heap");
  std::printf("%-8s %20s %11s %11s %11s %11s %8s %13s %10s %10s\n", "", "", "", "", "", "", "", "/raw", "", "");
  try {
    measure("small", 2500, 201);      // parts the size of the shipped word list's
    measure("large", 1u << 20, 21);   // a megabyte a part
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dictionary_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
