// Dialwell's tables through the probe: the keypad match in its three modes and options, the sort
// order, the 8-bit mapping, the amounts of a USSD text, and the SIM's key and network.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialwell_fixture.h"
#include "phone.h"
#include "svc.h"
#include "tasks/tasks.h"

namespace dialwelltest {
namespace {

class Matching : public phonetest::PhoneTest {
 protected:
  void SetUp() override {
    boot();
    probe_ = std::make_unique<Probe>(controls());
  }
  void TearDown() override {
    probe_.reset();
    PhoneTest::TearDown();
  }
  template <class R, class... A>
  R call(const char* name, A... args) {
    R result{};
    phone().guarded([&] { result = phone().call(reinterpret_cast<R (*)(A...)>(probe_->function(name)), args...); });
    return result;
  }
  template <class... A>
  void call_void(const char* name, A... args) {
    phone().guarded([&] { phone().call(reinterpret_cast<void (*)(A...)>(probe_->function(name)), args...); });
  }
  // The match, and the text as the match left it.
  int t9(const std::u16string& text, const std::u16string& digits, int mode, std::u16string* out = nullptr) {
    std::vector<uint16_t> t(text.begin(), text.end()), d(digits.begin(), digits.end()), o(300);
    int n = 0;
    int r = call<int>("probe_t9", t.data(), int(t.size()), d.data(), int(d.size()), mode, o.data(), &n);
    if (out) out->assign(o.begin(), o.begin() + n);
    return r;
  }
  std::unique_ptr<Probe> probe_;
};

constexpr int kMark = 1, kNumber = 2, kName = 3;

TEST_F(Matching, KeypadMatchInEveryModeAndOption) {
  struct Case {
    const char16_t* text;
    const char16_t* digits;
    int mode, wsearch, num_wsearch, onechar;
    int match;
  } cases[] = {
      // one digit
      {u"Anna", u"2", kName, 1, 0, 0, 0},
      {u"Anna", u"2", kName, 1, 0, 1, 1},
      {u"Anna", u"26", kName, 1, 0, 0, 1},
      {u"Anna", u"", kName, 1, 0, 1, 1},
      {u"", u"2", kName, 1, 0, 1, 0},
      // a leading plus is skipped; without full-text numbers match as a prefix only
      {u"+420123", u"420", kNumber, 1, 0, 1, 1},
      {u"4123", u"123", kNumber, 1, 0, 1, 0},
      {u"4123", u"123", kNumber, 1, 1, 1, 1},
      // word starts without full-text search; any position with it
      {u"John Smith", u"5646", kName, 0, 0, 1, 1},
      {u"Smith John", u"5646", kName, 0, 0, 1, 1},
      {u"SmithJohn", u"5646", kName, 0, 0, 1, 0},
      {u"SmithJohn", u"5646", kName, 1, 0, 1, 1},
      {u"Smith, John", u"5646", kName, 1, 0, 1, 1},
      {u"A Bob", u"262", kName, 0, 0, 1, 0},
      {u"A Bob", u"262", kName, 1, 0, 1, 1},
      // the last character is never a start of its own
      {u"Ab", u"2", kName, 1, 0, 1, 1},
      {u"Xb", u"2", kName, 1, 0, 1, 0},
      // the table's own choices, punctuation, letters past it
      {u"\u010Ea", u"22", kName, 1, 0, 1, 1},
      {u"\u010Fa", u"32", kName, 1, 0, 1, 1},
      {u"\u00E9t", u"38", kName, 1, 0, 1, 1},
      {u"\u0410\u043D\u043D\u0430", u"266", kName, 1, 0, 1, 0},
      {u"O'Neil", u"6", kName, 1, 0, 1, 1},
      {u"*101#", u"*101#", kNumber, 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    call_void("probe_options", c.wsearch, c.num_wsearch, c.onechar);
    EXPECT_EQ(t9(c.text, c.digits, c.mode), c.match)
        << "case #" << (&c - cases);
  }
}

TEST_F(Matching, MarkModeColoursTheMatchedCharacters) {
  call_void("probe_options", 1, 0, 1);
  std::u16string marked;
  ASSERT_EQ(t9(u"Anna", u"266", kMark, &marked), 1);
  // "Color Search mark" FF 00 00 64, "Color Not selected" 00 FF FF 64.
  EXPECT_EQ(marked, (std::u16string{0xE006, 0xFF00, 0x0064, u'A', u'n', u'n', 0xE006, 0x00FF, 0xFF64, u'a'}));
  ASSERT_EQ(t9(u"Jan Nov\u00E1k", u"668", kMark, &marked), 1);
  EXPECT_EQ(marked, (std::u16string{u'J', u'a', u'n', u' ', 0xE006, 0xFF00, 0x0064, u'N', u'o', u'v', 0xE006, 0x00FF,
                                    0xFF64, 0xE1, u'k'}));
  ASSERT_EQ(t9(u"Anna", u"9", kMark, &marked), 0);
  EXPECT_EQ(marked, u"Anna") << "no match, no marks";
}

TEST_F(Matching, SortOrderFoldsCaseAndMapsCyrillic) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int sign;
  } cases[] = {
      {u"anna", u"ANNA", 0},   {u"Anna", u"Anny", -1},   {u"Ann", u"Anna", -1},  {u"b", u"A", 1},
      {u"\u044F", u"\u0410", 1}, {u"\u0430", u"\u0410", 0}, {u"`", u"@", 0},      {u"Zoe", u"\u0410", -1},
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> a(c.a, c.a + std::char_traits<char16_t>::length(c.a));
    std::vector<uint16_t> b(c.b, c.b + std::char_traits<char16_t>::length(c.b));
    int r = call<int>("probe_compare", a.data(), int(a.size()), b.data(), int(b.size()));
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << "case #" << (&c - cases);
  }
}

TEST_F(Matching, EightBitFormOfCharacters) {
  struct Case {
    int c, b;
  } cases[] = {{'A', 'A'},    {0xE9, 0xE9},  {0x17F, 0x17F}, {0x3FF, 0x3FF}, {0x401, 0xA8}, {0x404, 0xAA},
               {0x406, 0xB2}, {0x410, 0xC0}, {0x44F, 0xFF},  {0x451, 0xB8},  {0x454, 0xBA}, {0x456, 0xB3},
               {0x457, 0xBF}, {0x490, 0x90}, {0x402, 0x02}};
  for (const Case& c : cases) EXPECT_EQ(call<int>("probe_char16to8", c.c), c.b) << std::hex << c.c;
}

TEST_F(Matching, AmountsOfAnAnswer) {
  struct Case {
    const char* text;
    std::vector<std::string> patterns;
    std::vector<int> current_before, max_before;
    int found;
    std::vector<int> current, max;
    int changed;
  } cases[] = {
      {"Balans 12.34hrn, Bonus 5hrn", {"alans #hrn", "onus #hrn"}, {0, 0}, {0, 0}, 2, {1234, 500}, {1234, 500}, 1},
      // the space after the number meets "h": nothing by default, both with the spaced patterns
      {"Balans 12.34 hrn, Bonus 5 hrn", {"alans #hrn", "onus #hrn"}, {0, 0}, {0, 0}, 0, {0, 0}, {0, 0}, 0},
      {"Balans 12.34 hrn, Bonus 5 hrn", {"alans # hrn", "onus # hrn"}, {0, 0}, {0, 0}, 2, {1234, 500}, {1234, 500}, 1},
      // the amount before the words stops the extraction
      {"12.34hrn Balans", {"alans #hrn", "# hv"}, {7, 7}, {9, 9}, 0, {7, 7}, {9, 9}, 0},
      // hundredths, a comma, a long run clamped
      {"x 12.5 hv", {"# hv"}, {0}, {0}, 1, {1250}, {1250}, 1},
      {"x 12.345 hv", {"# hv"}, {0}, {0}, 1, {1234}, {1234}, 1},
      {"x 7,05 hv", {"# hv"}, {0}, {0}, 1, {705}, {705}, 1},
      {"x 99999999999 hv", {"# hv"}, {0}, {0}, 1, {0x7FFFFFFF}, {0x7FFFFFFF}, 1},
      // a rise of more than 1 % of the reference is a top-up; a smaller one or a fall is not
      {"x 10.00 hv", {"# hv"}, {900}, {10000}, 1, {1000}, {10000}, 0},
      {"x 10.01 hv", {"# hv"}, {900}, {10000}, 1, {1001}, {1001}, 1},
      {"x 5 hv", {"# hv"}, {900}, {10000}, 1, {500}, {10000}, 0},
      // each pattern goes on where the previous match ended
      {"1 hv 2 hv", {"# hv", "# hv"}, {0, 0}, {0, 0}, 2, {100, 200}, {100, 200}, 1},
      // letter case counts; the text ends before the pattern
      {"BALANS 3hrn", {"alans #hrn"}, {0}, {0}, 0, {0}, {0}, 0},
      {"Balans 3h", {"alans #hrn"}, {0}, {0}, 0, {0}, {0}, 0},
  };
  for (const Case& c : cases) {
    std::vector<const char*> patterns;
    for (const auto& p : c.patterns) patterns.push_back(p.c_str());
    std::vector<int> current = c.current_before, max = c.max_before;
    int changed = 0;
    int found = call<int>("probe_amounts", c.text, patterns.data(), int(patterns.size()), current.data(), max.data(),
                          &changed);
    EXPECT_EQ(found, c.found) << c.text;
    EXPECT_EQ(current, c.current) << c.text;
    EXPECT_EQ(max, c.max) << c.text;
    EXPECT_EQ(changed, c.changed) << c.text;
  }
}

// The build asks for a redraw only when a contact lands among the five rows shown (the first
// five while the highlight is on the first), and once at its end.
TEST_F(Matching, OnlyInsertionsAmongTheRowsShownAskForARedraw) {
  const char* names[] = {"Abel", "Ada", "Adam", "Agata", "Alan", "Alba", "Alex", "Amos"};
  struct Case {
    bool ascending;
    uint64_t redraws;
  } cases[] = {
      {true, 5 + 1},   // each appended: the first five are shown, the last three fall below
      {false, 8 + 1},  // each before all the others: always in the first row
  };
  make_folder("0:\\System\\apo\\addr");
  for (const Case& c : cases) {
    std::string text;
    for (int i = 0; i < 8; ++i)
      text += std::string("first=") + names[c.ascending ? i : 7 - i] + " | mobile=5550" + std::to_string(i) + "\n";
    write_book(text, host_path("0:\\System\\apo\\addr"));
    std::vector<uint16_t> digits{'2'};
    uint64_t before = phone().tasks().redraw_requests();
    EXPECT_EQ(call<int>("probe_build", digits.data(), 1, 1), 8);
    EXPECT_EQ(phone().tasks().redraw_requests() - before, c.redraws) << (c.ascending ? "ascending" : "descending");
  }
}

TEST_F(Matching, SimKeyAndNetwork) {
  struct Case {
    const char* imsi;
    const char* key;
    int cc, nc, has;
  } cases[] = {
      {"001010123456789", "809001010123456789", 0x001, 0x01, 1},
      {"230021234567890", "809230021234567890", 0x230, 0x02, 1},
      {"none", "??????????????????", 0xFFF, 0xFF, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(controls().set("imsi", {c.imsi}), "");
    char key[20] = {};
    int cc = 0, nc = 0, has = -1;
    call_void("probe_imsi", svc_RAM_IMSI(), key, &cc, &nc, &has);
    EXPECT_STREQ(key, c.key) << c.imsi;
    EXPECT_EQ(cc, c.cc) << c.imsi;
    EXPECT_EQ(nc, c.nc) << c.imsi;
    EXPECT_EQ(has, c.has) << c.imsi;
  }
}

}  // namespace
}  // namespace dialwelltest
