// The dictionary on the phone: start-up from the word list beside it, lookups through the
// dialog, the one cached part, and the real word list of the default drives.
#include <algorithm>
#include <fstream>
#include <iterator>

#include <firmware/constants.h>

#include "family_fixture.h"
#include "widgets/input_dialog.h"
#include "sevenzip_writer.h"
#include "svc.h"
#include "tasks/tasks.h"
#include "text/codepage.h"
#include "text/wide.h"

namespace {

using std::string_literals::operator""s;

const char kWordList[] = "0:\\ZBin\\dictionary.dic";
const std::string kPrompt = "Zadejte slovo k prekladu  ";
const std::string kLongWord = "g" + std::string(38, 'x');  // fills the 40-byte buffer with its zero

// Five parts as the word-list maker writes them, with the corner cases of the walk.
sevenzip::Archive test_list() {
  sevenzip::Archive list;
  list.encoded_header = true;
  list.folders = {
      {{"auto\0car\0bota\0shoe\0Praha\0Prague\0"s}},
      {{"dum\0house\0"s}},
      {{"hora\0mountain\0"s + kLongWord + "\0long one\0"s}},
      {{"pes\0dog\0ryba\0"s}},                                   // last string: a word without translation
      {{"voda\0water\0\xE4\xEE\xEC\0house (ru)\0zima\0winter"s}},  // last string without its zero
  };
  return list;
}

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Dictionary : public phonetest::FamilyTest {
 protected:
  // On the phone booted last, else on an SGOLD phone.
  void start(const std::string& word_list) {
    put_file(kWordList, word_list);
    if (!phone_) boot();
    ASSERT_TRUE(PhoneTest::start("dictionary"));
  }

  bool running() const {
    const auto& lines = phone_->log().lines();
    return std::find(lines.begin(), lines.end(), "END dictionary") == lines.end();
  }

  GUI* dialog() { return phone().tasks().top_gui(); }

  // The text of item n as the program sees it, in UTF-8.
  std::string item(int n) {
    EDITCONTROL ec;
    EXPECT_EQ(svc_ExtractEditControl(dialog(), n, &ec), 1);
    return sim::utf8_of(ec.pWS);
  }

  // Types the word in place of the one there and presses the centre key.
  std::string look_up(const std::string& word) {
    EDITCONTROL ec;
    svc_ExtractEditControl(dialog(), 2, &ec);
    sim::ws_assign(ec.pWS, u"");
    svc_StoreEditControl(dialog(), 2, &ec);
    EXPECT_TRUE(word.empty() || sim::type_text(phone(), sim::utf16_from_utf8(word)));
    controls().key(ENTER_BUTTON);
    return item(4);
  }

  void close() {
    controls().key(RED_BUTTON);
    EXPECT_FALSE(running());
  }
};

TEST_F(Dictionary, OpensWithThePromptAndTheWordFocused) {
  start(sevenzip::write(test_list()));
  ASSERT_TRUE(running());
  EXPECT_EQ(phone().tasks().csm_name(phone().tasks().csms().back()), "Zivovodozi 0.4");
  EXPECT_EQ(item(1), "Slovo k prekladu:  ");
  EXPECT_EQ(item(4), kPrompt);
  EXPECT_EQ(svc_EDIT_GetCursorPos(dialog()), 1) << "the empty word item has the focus";
  close();
}

TEST_F(Dictionary, LooksWordsUpInEveryPart) {
  start(sevenzip::write(test_list()));
  struct Case {
    std::string word, answer;
  } cases[] = {
      {"auto", "car"},
      {"car", "bota"},  // a translation is found too; the answer is the string after it
      {"Praha", "Prague"},
      {"Voda", " "},  // an initial capital goes to part 0, and the compare keeps the case
      {"dum", "house"},
      {"hora", "mountain"},
      {kLongWord + "yyyyy", "long one"},  // cut to 39 characters before the compare
      {"pes", "dog"},
      {"ryba", " "},  // the last string of its part: nothing follows
      {"voda", "water"},
      {"дом", "house (ru)"},  // code page 1251 bytes from 0x80 up are in part 4
      {"zima", "winter"},     // the part's last string has no terminating zero
      {"kocka", " "},
      {"", kPrompt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(look_up(c.word), c.answer);
    EXPECT_EQ(item(2), c.word.substr(0, 256)) << "the word stays as typed";
  }
  controls().key(ENTER_BUTTON);
  EXPECT_EQ(item(4), kPrompt) << "Enter again gives the same answer";
  close();
}

TEST_F(Dictionary, KeepsOnePartAndRetriesOneThatDidNotUnpack) {
  start(sevenzip::write(test_list()));
  EXPECT_EQ(look_up("auto"), "car");
  phone().heap().fail_next(2);
  EXPECT_EQ(look_up("bota"), "shoe") << "the cached part needs no memory";
  phone().heap().clear_failures();

  EXPECT_EQ(look_up("pes"), "dog");
  phone().heap().fail_next(1);
  EXPECT_EQ(look_up("car"), " ") << "part 0 was replaced, and now fails to unpack";
  phone().heap().clear_failures();
  EXPECT_EQ(look_up("car"), "bota") << "the next lookup tries again";
  close();
}

TEST_F(Dictionary, UnloadsAtStartWithoutAUsableWordList) {
  sevenzip::Archive solid;
  solid.folders = {{{"auto\0car\0"s, "dum\0house\0"s}}};
  std::string good = sevenzip::write(test_list());
  struct Case {
    const char* what;
    std::string bytes;
    bool present;
  } cases[] = {
      {"missing", "", false},
      {"empty", "", true},
      {"not an archive", "just text, long enough to pass the signature size", true},
      {"truncated", good.substr(0, good.size() - 10), true},
      {"outside the subset", sevenzip::write(solid), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.present) put_file(kWordList, c.bytes);
    boot();
    ASSERT_TRUE(PhoneTest::start("dictionary"));
    EXPECT_FALSE(running());
    EXPECT_EQ(phone().tasks().csms().size(), sim::kPhoneCsms) << "no CSM beside the phone's own";
    EXPECT_EQ(phone().faults(), std::vector<std::string>{});
    EXPECT_EQ(phone().leaks(), std::vector<std::string>{});
  }
}

// On either family: the word typed with the keypad's letters, the centre key, the answer under
// the word, and the red key.
TEST_P(Dictionary, ShowsTheTranslationUnderTheWord) {
  boot_family();
  start(sevenzip::write(test_list()));
  EXPECT_EQ(look_up("hora"), "mountain");
  expect_family_screen("dictionary_translation");
  close();
}

PHONE_FAMILIES(Dictionary);

TEST_F(Dictionary, RealWordListHasEveryPartAndFoldedAccents) {
  start(file_bytes(WORD_LIST));
  struct Case {
    std::string word, answer;
  } cases[] = {
      {"auto", "car"},
      {"den", "day"},
      {"hora", "mountain"},
      {"pes", "dog"},
      {"voda", "water"},
      {"caj", "tea"},                // čaj
      {"Cesky", " "},                // the list has "cesky" (český): the compare keeps the case
      {"zena", "woman"},             // žena
      {"zima", "1. cold 2. winter"},  // a definition of several lines
      {"zlutozelena", " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(look_up(c.word), c.answer);
  }
  close();
}

}  // namespace
