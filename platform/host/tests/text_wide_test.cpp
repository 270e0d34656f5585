// Wide strings on the phone: allocation, the conversions and the editing services.
#include <algorithm>
#include <functional>

#include "phone_fixture.h"
#include "svc.h"
#include "text/wide.h"

namespace {

using phonetest::PhoneTest;

class TextWide : public PhoneTest {
 protected:
  TextWide() { boot(); }
  sim::Heap& heap() { return phone().heap(); }

  // Every string made here is recorded, so TearDown can free it whatever the test did.
  WSHDR* wide(const std::u16string& text, int capacity) {
    WSHDR* ws = svc_AllocWS(capacity);
    sim::ws_assign(ws, text);
    allocated_.push_back(ws);
    return ws;
  }
  void TearDown() override {
    for (WSHDR* ws : allocated_) svc_FreeWS(ws);
    // The strings are freed before the base teardown runs.
    PhoneTest::TearDown();
  }

  std::vector<WSHDR*> allocated_;
};

// AllocWS makes a single heap block of the wide-string kind. used() grows by exactly that block's
// size and returns to its old value after FreeWS.
TEST_F(TextWide, AllocWSIsOneBlockAccountedAsAWideString) {
  size_t before = heap().used();
  WSHDR* ws = svc_AllocWS(10);
  ASSERT_NE(ws, nullptr);
  const sim::HeapBlock* block = heap().find(ws);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->kind, sim::BlockKind::WideString);
  EXPECT_EQ(block->owner, 0);
  EXPECT_EQ(heap().used() - before, block->size);
  EXPECT_EQ(ws->maxlen, 10);
  EXPECT_EQ(svc_wstrlen(ws), 0);
  // The whole capacity lies inside the block.
  auto* block_end = reinterpret_cast<const char*>(ws) + block->size;
  // The length unit plus 10 characters make 11 units, and they must end inside the block, with the
  // body starting after the header.
  EXPECT_LE(reinterpret_cast<const char*>(ws->wsbody + 11), block_end);
  EXPECT_GE(reinterpret_cast<const char*>(ws->wsbody), reinterpret_cast<const char*>(ws + 1));

  svc_FreeWS(ws);
  EXPECT_EQ(heap().used(), before);
}

// Null comes back for an injected failure, for 100 characters against a limit of 64 more bytes,
// and for a negative capacity.
TEST_F(TextWide, AllocWSGivesNullWhenTheHeapSaysNo) {
  heap().fail_next();
  EXPECT_EQ(svc_AllocWS(4), nullptr);
  heap().set_limit(heap().used() + 64);
  EXPECT_EQ(svc_AllocWS(100), nullptr);
  EXPECT_EQ(svc_AllocWS(-1), nullptr);
  WSHDR* ws = svc_AllocWS(4);
  ASSERT_NE(ws, nullptr);
  // mfree accepts a wide string as an ordinary block and removes it from the heap.
  svc_mfree(ws);  // a wide string is a heap block too
  EXPECT_EQ(heap().find(ws), nullptr);
}

TEST_F(TextWide, FreeWSOfAnythingElseFaults) {
  // Each bad argument is expected to fault, so the fixture's expectation of a run without faults
  // is off.
  expect_clean_ = false;
  WSHDR local;
  uint16_t body[4];
  svc_CreateLocalWS(&local, body, 3);
  void* block = svc_malloc(sizeof(WSHDR) + 8);
  WSHDR* freed = svc_AllocWS(3);
  svc_FreeWS(freed);
  // A local string, a plain malloc block, an already freed string and null must each add one fault
  // with the FreeWS message.
  for (WSHDR* bad : {&local, static_cast<WSHDR*>(block), freed, static_cast<WSHDR*>(nullptr)}) {
    size_t faults = phone().faults().size();
    EXPECT_FALSE(phone().guarded([&] { svc_FreeWS(bad); }));
    ASSERT_EQ(phone().faults().size(), faults + 1);
    EXPECT_NE(phone().faults().back().find("FreeWS of a wide string not made by AllocWS"), std::string::npos);
  }
  // The plain block is released with mfree, since FreeWS refused it.
  svc_mfree(block);
}

TEST_F(TextWide, Str2wsReadsAtMostMaxlenBytesAndCutsAtCapacity) {
  struct Case {
    int capacity;
    std::string text;
    unsigned maxlen;
    std::u16string expected;
  };
  // str_2ws reads at most maxlen bytes, stops at a NUL, cuts at the capacity and decodes cp1251
  // (0xB9 becomes №). Each case overwrites "old" completely.
  const Case cases[] = {
      {10, "abcdef", 3, u"abc"},
      {4, "abcdef", 100, u"abcd"},
      {10, std::string("ab\0cd", 5), 5, u"ab"},
      {10, "\xCF\xF0\xE8\xB9", 4, u"При№"},
  };
  for (const Case& c : cases) {
    WSHDR* ws = wide(u"old", c.capacity);
    svc_str_2ws(ws, c.text.data(), c.maxlen);
    EXPECT_TRUE(sim::ws_text(ws) == c.expected) << c.text;
  }
}

TEST_F(TextWide, Ws2strWritesAtMostMaxlenCharactersAndANul) {
  WSHDR* ws = wide(u"Привет☺", 20);
  struct Case {
    unsigned maxlen;
    std::string expected;
  };
  // maxlen counts characters without the NUL: 3 gives three bytes and a NUL, ☺ becomes '?', and 0
  // writes an empty string.
  for (const Case& c : {Case{3, "\xCF\xF0\xE8"}, Case{100, "\xCF\xF0\xE8\xE2\xE5\xF2?"}, Case{0, ""}}) {
    char buf[16];
    std::fill(std::begin(buf), std::end(buf), '#');
    EXPECT_EQ(svc_ws_2str(ws, buf, c.maxlen), int(c.expected.size()));
    EXPECT_EQ(std::string(buf), c.expected);
    // The byte after the NUL must keep its '#', so nothing beyond the NUL is written.
    EXPECT_EQ(buf[c.expected.size() + 1], '#');
  }
}

TEST_F(TextWide, Utf8ConversionsRespectTheirLimits) {
  const std::string privet = "Привет";  // 12 bytes
  WSHDR* ws = wide(u"", 20);
  // The limit counts bytes: 4 bytes hold two two-byte letters, giving 2. With 5 bytes the third
  // letter is cut, so it reads as one U+FFFD and the count is 3.
  EXPECT_EQ(svc_utf8_2ws(ws, privet.c_str(), 4), 2);
  EXPECT_TRUE(sim::ws_text(ws) == u"Пр");
  EXPECT_EQ(svc_utf8_2ws(ws, privet.c_str(), 5), 3);  // a sequence cut by the limit
  EXPECT_TRUE(sim::ws_text(ws) == u"Пр\uFFFD");
  WSHDR* small = wide(u"", 3);
  // The capacity of 3 stops the conversion after three characters, whatever the byte limit.
  EXPECT_EQ(svc_utf8_2ws(small, privet.c_str(), 100), 3);
  EXPECT_TRUE(sim::ws_text(small) == u"При");

  svc_utf8_2ws(ws, privet.c_str(), 100);
  struct Case {
    int maxlen;
    std::string expected;
  };
  // maxlen includes the NUL, and a character is never split. 13 fits all 12 bytes; 12 leaves 11
  // bytes, so 10 ("Приве"); 6 leaves 5, so 4 ("Пр"); 1 leaves room only for the NUL.
  for (const Case& c : {Case{13, privet}, Case{12, "Приве"}, Case{6, "Пр"}, Case{1, ""}}) {
    char buf[16];
    std::fill(std::begin(buf), std::end(buf), '#');
    int result_len = -1;
    EXPECT_EQ(svc_ws_2utf8(ws, buf, &result_len, c.maxlen), int(c.expected.size())) << c.maxlen;
    EXPECT_EQ(result_len, int(c.expected.size()));
    EXPECT_EQ(std::string(buf), c.expected);
    EXPECT_EQ(buf[c.expected.size() + 1], '#');
  }
  char untouched = '#';
  // With maxlen 0 nothing is written, and a null result_len is accepted.
  EXPECT_EQ(svc_ws_2utf8(ws, &untouched, nullptr, 0), 0);
  EXPECT_EQ(untouched, '#');
}

TEST_F(TextWide, Cp1251ThroughWideAndUtf8AndBack) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(char(b));
  WSHDR* ws = wide(u"", 300);
  // All 255 non-NUL bytes go to wide characters, then to UTF-8, back to wide, and back to bytes.
  // Each step must keep all 255 characters.
  svc_str_2ws(ws, all.c_str(), 1000);
  char utf8[1024];
  int utf8_len = 0;
  svc_ws_2utf8(ws, utf8, &utf8_len, sizeof utf8);
  WSHDR* back = wide(u"", 300);
  EXPECT_EQ(svc_utf8_2ws(back, utf8, unsigned(utf8_len)), 255);
  char bytes[300];
  EXPECT_EQ(svc_ws_2str(back, bytes, 299), 255);
  EXPECT_EQ(std::string(bytes), all);
}

TEST_F(TextWide, EditingCutsAtCapacity) {
  struct Case {
    const char* what;
    std::function<int(WSHDR* ws, WSHDR* src)> edit;  // on "abc", capacity 6; src "defgh"
    std::u16string expected;
    int result;
  };
  // Results are cut at the capacity of 6: wstrcat adds only "def". For wstrcpy, src is first
  // doubled to "defghdefgh" (capacity 10), and copying it cuts that to "defghd".
  const Case cases[] = {
      {"wstrcat", [](WSHDR* ws, WSHDR* src) { svc_wstrcat(ws, src); return 0; }, u"abcdef", 0},
      {"wstrcat self", [](WSHDR* ws, WSHDR*) { svc_wstrcat(ws, ws); return 0; }, u"abcabc", 0},
      {"wstrncat", [](WSHDR* ws, WSHDR* src) { svc_wstrncat(ws, src, 2); return 0; }, u"abcde", 0},
      {"wstrcpy", [](WSHDR* ws, WSHDR* src) { svc_wstrcat(src, src); svc_wstrcpy(ws, src); return 0; }, u"defghd", 0},
      {"wstrncpy", [](WSHDR* ws, WSHDR* src) { svc_wstrncpy(ws, src, 2); return 0; }, u"de", 0},
      {"wstrncpy negative", [](WSHDR* ws, WSHDR* src) { svc_wstrncpy(ws, src, -1); return 0; }, u"", 0},
      {"append", [](WSHDR* ws, WSHDR*) { return svc_wsAppendChar(ws, 0x0416); }, u"abcЖ", 4},
      {"insert first", [](WSHDR* ws, WSHDR*) { return svc_wsInsertChar(ws, 'X', 1); }, u"Xabc", 4},
      {"insert middle", [](WSHDR* ws, WSHDR*) { return svc_wsInsertChar(ws, 'X', 2); }, u"aXbc", 4},
      {"insert at end", [](WSHDR* ws, WSHDR*) { return svc_wsInsertChar(ws, 'X', 4); }, u"abcX", 4},
      {"insert beyond", [](WSHDR* ws, WSHDR*) { return svc_wsInsertChar(ws, 'X', 99); }, u"abcX", 4},
      {"insert before", [](WSHDR* ws, WSHDR*) { return svc_wsInsertChar(ws, 'X', 0); }, u"Xabc", 4},
      {"cut", [](WSHDR* ws, WSHDR*) { svc_CutWSTR(ws, 1); return 0; }, u"a", 0},
      {"cut longer", [](WSHDR* ws, WSHDR*) { svc_CutWSTR(ws, 10); return 0; }, u"abc", 0},
      {"cut negative", [](WSHDR* ws, WSHDR*) { svc_CutWSTR(ws, -1); return 0; }, u"", 0},
  };
  for (const Case& c : cases) {
    WSHDR* ws = wide(u"abc", 6);
    WSHDR* src = wide(u"defgh", 10);
    EXPECT_EQ(c.edit(ws, src), c.result) << c.what;
    EXPECT_TRUE(sim::ws_text(ws) == c.expected) << c.what << ": " << sim::utf8_of(ws);
  }
}

// When the string is already at its capacity, append and insert both return -1 and leave "abc" as
// it was.
TEST_F(TextWide, AddingToAFullStringChangesNothing) {
  WSHDR* ws = wide(u"abc", 3);
  EXPECT_EQ(svc_wsAppendChar(ws, 'd'), -1);
  EXPECT_EQ(svc_wsInsertChar(ws, 'd', 1), -1);
  EXPECT_TRUE(sim::ws_text(ws) == u"abc");
}

TEST_F(TextWide, SearchesGivePositionsFromOne) {
  WSHDR* ws = wide(u"abcabc", 10);
  // wstrchr searches forward from a 1-based start, inclusive: from 3 the next 'b' is at 5, and
  // start 0 acts like 1. wstrrchr searches backward from its start, and a start of 99 is clamped
  // to 6, the last character.
  EXPECT_EQ(svc_wstrchr(ws, 1, 'b'), 2);
  EXPECT_EQ(svc_wstrchr(ws, 0, 'a'), 1);
  EXPECT_EQ(svc_wstrchr(ws, 3, 'b'), 5);
  EXPECT_EQ(svc_wstrchr(ws, 6, 'b'), -1);
  EXPECT_EQ(svc_wstrchr(ws, 99, 'c'), -1);
  EXPECT_EQ(svc_wstrchr(ws, 1, 'z'), -1);
  EXPECT_EQ(svc_wstrrchr(ws, 6, 'b'), 5);
  EXPECT_EQ(svc_wstrrchr(ws, 4, 'b'), 2);
  EXPECT_EQ(svc_wstrrchr(ws, 1, 'b'), -1);
  EXPECT_EQ(svc_wstrrchr(ws, 99, 'c'), 6);
}

TEST_F(TextWide, ADamagedLengthIsNotTrusted) {
  WSHDR* ws = wide(u"ab", 4);
  // The length unit is set to 900, above the capacity of 4. wstrlen reports 4, and wstrcpy copies
  // only 4 characters.
  ws->wsbody[0] = 900;
  EXPECT_EQ(svc_wstrlen(ws), 4);
  WSHDR* dst = wide(u"", 10);
  svc_wstrcpy(dst, ws);
  EXPECT_EQ(svc_wstrlen(dst), 4);
}

}  // namespace
