// The formatter behind wsprintf, sprintf and snprintf.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>

#include "svc.h"
#include "text/wide.h"

namespace {

// A wide string on a body with guard units after its capacity.
struct LocalWS {
  // The whole body is filled with the guard before the header is bound to it, so any write past
  // the capacity shows as a unit that no longer holds kGuard.
  explicit LocalWS(int capacity) {
    std::fill(std::begin(body), std::end(body), kGuard);
    svc_CreateLocalWS(&ws, body, capacity);
  }
  static constexpr uint16_t kGuard = 0xBEEF;
  // The guard checks read body[capacity + 1], the unit after one length unit and capacity
  // characters. A capacity must therefore stay below 79 for a guard unit to remain.
  uint16_t body[80];
  WSHDR ws;
};

// One formatting case: a label for failure messages, a call that formats into the given string and
// returns its count, and the expected text in UTF-8.
struct WsprintfCase {
  const char* what;
  std::function<int(WSHDR*)> format;
  std::string expected_utf8;
};

TEST(TextFormat, WsprintfConversions) {
  // Capacity 8 holds the three-character source read by the %w cases. The lambdas capture w by
  // value, and src lives until the loop ends.
  LocalWS src(8);
  sim::ws_assign(&src.ws, u"Ω☺x");
  WSHDR* w = &src.ws;
  const WsprintfCase cases[] = {
      {"%t cp1251", [](WSHDR* ws) { return svc_wsprintf(ws, "%t", "\xCF\xF0\xE8\xE2\xE5\xF2"); }, "Привет"},
      {"%t specials", [](WSHDR* ws) { return svc_wsprintf(ws, "%t", "\xA8\xB9\x88"); }, "Ё№€"},
      {"%s like %t", [](WSHDR* ws) { return svc_wsprintf(ws, "%s|%t", "\xC0", "\xFF"); }, "А|я"},
      {"%w", [w](WSHDR* ws) { return svc_wsprintf(ws, "<%w>", w); }, "<Ω☺x>"},
      {"%C and %c", [](WSHDR* ws) { return svc_wsprintf(ws, "%C%c", 0x263A, 0xB9); }, "☺№"},
      {"%c of a 16-bit character", [](WSHDR* ws) { return svc_wsprintf(ws, "%c%c", 0x416, 0x2116); }, "Ж№"},
      {"negatives", [](WSHDR* ws) { return svc_wsprintf(ws, "%d %i %d", -42, -7, INT_MIN); }, "-42 -7 -2147483648"},
      {"zero padding", [](WSHDR* ws) { return svc_wsprintf(ws, "%02d:%02d %03d", 5, 17, -5); }, "05:17 -05"},
      {"hex and octal", [](WSHDR* ws) { return svc_wsprintf(ws, "%X %x %#x %o %08X", 255, 255, 255, 8, 0xBEEF); },
       "FF ff 0xff 10 0000BEEF"},
      {"flags", [](WSHDR* ws) { return svc_wsprintf(ws, "[%5d|%-5d|%+d|% d]", 42, 42, 42, 42); }, "[   42|42   |+42| 42]"},
      {"star", [](WSHDR* ws) { return svc_wsprintf(ws, "[%*d|%-*d|%.*t|%*d]", 4, 7, 3, 7, 2, "abc", -3, 1); },
       "[   7|7  |ab|1  ]"},
      {"length modifiers",
       [](WSHDR* ws) {
         // Length modifiers narrow or widen as in printf: 70000 as short is 70000 − 65536 = 4464,
         // 300 as unsigned char is 300 − 256 = 44, and -1 under %u prints 4294967295.
         return svc_wsprintf(ws, "%hd %hhu %ld %lld %llu %u %zu %jd", 70000, 300, -1L, -5000000000LL, ~0ULL, -1,
                             size_t(7), intmax_t(-1));
       },
       "4464 44 -1 -5000000000 18446744073709551615 4294967295 7 -1"},
      {"text width and precision", [w](WSHDR* ws) { return svc_wsprintf(ws, "[%5t|%-4t|%.2t|%5w|%.1w]", "ab", "cd", "\xC0\xC1\xC2", w, w); },
       "[   ab|cd  |АБ|  Ω☺x|Ω]"},
      {"floats", [](WSHDR* ws) { return svc_wsprintf(ws, "%.9g %.2f %e", 1.0 / 3, 2.5, 12345.678); },
       "0.333333333 2.50 1.234568e+04"},
      {"pointer", [](WSHDR* ws) { return svc_wsprintf(ws, "%p|%p", nullptr, reinterpret_cast<void*>(0x1234ABCD)); },
       "00000000|1234ABCD"},
      {"percent and unknown", [](WSHDR* ws) { return svc_wsprintf(ws, "100%% %y %"); }, "100% %y %"},
      {"null texts", [](WSHDR* ws) { return svc_wsprintf(ws, "%t %w", nullptr, nullptr); }, "(null) (null)"},
      {"language pack number", [](WSHDR* ws) { return svc_wsprintf(ws, "%t", reinterpret_cast<const char*>(0x1A5)); },
       "LGP#421"},
      {"cost line", [](WSHDR* ws) { return svc_wsprintf(ws, "%i.%02i %t", 12, 5, "\xF0\xF3\xE1"); }, "12.05 руб"},
  };
  // Each case gets a fresh 64-unit string, so no case sees text left by an earlier one.
  for (const auto& c : cases) {
    LocalWS out(64);
    int len = c.format(&out.ws);
    EXPECT_EQ(sim::utf8_of(&out.ws), c.expected_utf8) << c.what;
    // The returned count must equal the stored length, not the number of characters the format
    // asked for.
    EXPECT_EQ(len, sim::ws_length(&out.ws)) << c.what;
  }
}

TEST(TextFormat, WsprintfCutsAtCapacity) {
  // With capacity 5, a six-character text and a sixteen-character text are both cut to "abcde".
  // The result is 5, the written length, not the full text's length.
  for (const char* text : {"abcdef", "abcdefghijklmnop"}) {
    LocalWS out(5);
    EXPECT_EQ(svc_wsprintf(&out.ws, "%t", text), 5);
    EXPECT_EQ(sim::utf8_of(&out.ws), "abcde");
    // body[6] is the first unit past the length unit and five characters, so it must still hold
    // the guard.
    EXPECT_EQ(out.body[6], LocalWS::kGuard);
  }

  // Capacity 0 leaves no room at all: the result is 0 and body[1], the first character slot, keeps
  // the guard.
  LocalWS empty(0);
  EXPECT_EQ(svc_wsprintf(&empty.ws, "%t", "abc"), 0);
  EXPECT_EQ(empty.body[1], LocalWS::kGuard);
}

TEST(TextFormat, WsprintfMayReadItsOwnTarget) {
  LocalWS out(10);
  sim::ws_assign(&out.ws, u"abc");
  // The target is also both sources, yet each %w still reads "abc" and the result is "[abc|abc]"
  // (9 units). That holds only if the source text is taken before the target is overwritten.
  EXPECT_EQ(svc_wsprintf(&out.ws, "[%w|%w]", &out.ws, &out.ws), 9);
  EXPECT_EQ(sim::utf8_of(&out.ws), "[abc|abc]");
}

TEST(TextFormat, SprintfKeepsEvery8BitByte) {
  std::string all;
  // Bytes start at 1 because a 0 byte would end the C string passed to %s.
  for (int b = 1; b < 256; ++b) all.push_back(char(b));
  char buf[300];
  EXPECT_EQ(svc_sprintf(buf, "%s", all.c_str()), 255);
  EXPECT_EQ(std::string(buf), all);

  LocalWS wide(8);
  sim::ws_assign(&wide.ws, u"Ё☺");
  // Wide arguments are written as cp1251: Ё gives 0xA8, ☺ has no byte and gives '?', %C of U+2116
  // gives 0xB9, and %c 0xC0 stays as it is. The count is 2 + 1 + 1 + 1 + 1 + 1 + 3 (" -1") = 10.
  EXPECT_EQ(svc_sprintf(buf, "%w|%C|%c|%3d", &wide.ws, 0x2116, 0xC0, -1), 10);
  EXPECT_EQ(std::string(buf), "\xA8?|\xB9|\xC0| -1");
}

TEST(TextFormat, SnprintfCutsAndReportsTheWholeLength) {
  struct Case {
    size_t n;
    std::string expected;
  };
  // The result is always 6, the full length of "123456". At most n − 1 characters are written,
  // plus a NUL: n = 4 gives "123", and n = 1 gives an empty string.
  for (const Case& c : {Case{4, "123"}, Case{7, "123456"}, Case{20, "123456"}, Case{1, ""}}) {
    char buf[24];
    std::fill(std::begin(buf), std::end(buf), '#');
    EXPECT_EQ(svc_snprintf(buf, c.n, "%d", 123456), 6) << c.n;
    EXPECT_EQ(std::string(buf), c.expected) << c.n;
    // buf[n] is the first byte beyond the allowed size and must keep its '#'.
    EXPECT_EQ(buf[c.n], '#') << c.n;
  }
  char untouched = '#';
  // With n = 0 nothing is written, not even a NUL, yet the full length 3 is still returned.
  EXPECT_EQ(svc_snprintf(&untouched, 0, "%s", "abc"), 3);
  EXPECT_EQ(untouched, '#');
}

TEST(TextFormat, SscanfReadsArguments) {
  int number = 0;
  unsigned hex = 0;
  char word[8] = {};
  // %7s stops only at whitespace, so the cp1251 bytes C0 C1 are read as one word. The result
  // counts three conversions.
  EXPECT_EQ(svc_sscanf("42 \xC0\xC1 7f", "%d %7s %x", &number, word, &hex), 3);
  EXPECT_EQ(number, 42);
  EXPECT_EQ(std::string(word), "\xC0\xC1");
  EXPECT_EQ(hex, 0x7Fu);
}

// The scanner hands one directive at a time to the C library; the whole must still behave as
// the C library's sscanf, which the table compares it with.
TEST(TextFormat, SscanfAgreesWithTheCLibrary) {
  // Every target starts from a sentinel, so a target one scanner assigns and the other leaves
  // alone makes the two Targets differ.
  struct Targets {
    int i[3] = {-1, -1, -1};
    long long ll = -1;
    signed char hh = -1;
    double d = -1;
    char text[16] = "untouched";
    char c[3] = {'.', '.', '.'};
    // text is compared as a C string, so bytes after its NUL don't matter; c is compared as three
    // raw bytes.
    bool operator==(const Targets& o) const {
      return std::equal(i, i + 3, o.i) && ll == o.ll && hh == o.hh && d == o.d && std::string(text) == o.text &&
             std::equal(c, c + 3, o.c);
    }
  };
  struct Case {
    const char* input;
    const char* fmt;
    std::function<int(const char*, const char*, Targets&, bool)> scan;
  };
  // Calls either scanner with the same targets.
  auto scanner = [](auto call) {
    // call is a generic lambda handed the scanner function itself, so svc_sscanf and sscanf
    // receive the same format and target pointers; ours picks which one.
    return [call](const char* in, const char* fmt, Targets& t, bool ours) {
      return ours ? call(svc_sscanf, in, fmt, t) : call(sscanf, in, fmt, t);
    };
  };
  // ints passes three int targets; mixed passes an int, a text, a double, a long long and a signed
  // char; chars passes the char array and one int for %n.
  auto ints = scanner([](auto f, const char* in, const char* fmt, Targets& t) { return f(in, fmt, &t.i[0], &t.i[1], &t.i[2]); });
  auto mixed = scanner([](auto f, const char* in, const char* fmt, Targets& t) {
    return f(in, fmt, &t.i[0], t.text, &t.d, &t.ll, &t.hh);
  });
  auto chars = scanner([](auto f, const char* in, const char* fmt, Targets& t) { return f(in, fmt, t.c, &t.i[0]); });
  const Case cases[] = {
      {"12:34", "%d:%d", ints},
      {"12-34", "%d:%d", ints},                // matching failure after the first
      {"", "%d", ints},                        // input ends before the first conversion
      {"   ", " %d", ints},
      {"x", "%d", ints},                       // matching failure, not the end of input
      {"7 8", "%*d %d%n", ints},               // suppressed, and the count of consumed bytes
      {"abc", "abc%n%d", ints},                // %n before the end of input, then input ends
      {"5", "%d %n%d", ints},
      {"100%", "%d%%%n", ints},
      {"123456", "%2d%3d%d", ints},
      {"-9 word 2.5 -5000000000 300", "%d %15s %lf %lld %hhd", mixed},
      {"ab]c d", "%[]ab]%n", scanner([](auto f, const char* in, const char* fmt, Targets& t) { return f(in, fmt, t.text, &t.i[0]); })},
      {"key=value", "%*[^=]=%15s", scanner([](auto f, const char* in, const char* fmt, Targets& t) { return f(in, fmt, t.text); })},
      {" xy", "%c%n", chars},
      {" xy", " %2c%n", chars},
  };
  for (const Case& c : cases) {
    Targets ours, theirs;
    // Comparing return values checks EOF against 0: "" with %d must give EOF, while "x" is a
    // matching failure and gives 0.
    EXPECT_EQ(c.scan(c.input, c.fmt, ours, true), c.scan(c.input, c.fmt, theirs, false)) << c.input << " / " << c.fmt;
    EXPECT_TRUE(ours == theirs) << c.input << " / " << c.fmt;
  }
}

}  // namespace
