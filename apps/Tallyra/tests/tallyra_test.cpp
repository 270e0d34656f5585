// Tallyra as a user sees it: keys in, the two display lines and the sign field out, on both
// phone families. Expected texts were worked out apart from the program (by hand or with a
// desktop calculator), formatted as "%.9g" for the result line.
#include <firmware/constants.h>

#include <algorithm>
#include <string>
#include <vector>

#include "family_fixture.h"
#include "screen/screen.h"
#include "tasks/tasks.h"

namespace {

using Texts = std::vector<std::string>;

// What the display shows: the result (top line), the sign field and the typed number.
struct Display {
  std::string result, sign, typed;
  bool operator==(const Display&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Display& d) {
  return out << "{" << d.result << " | " << d.sign << " | " << d.typed << "}";
}

class TallyraTest : public phonetest::FamilyTest {
 protected:
  // On a fresh SGOLD phone.
  void start() {
    boot();
    run();
  }
  void run() { ASSERT_TRUE(PhoneTest::start("Tallyra")); }

  // Keys by the character on their legend: digits, "." point, "+ - * /" the joystick, "=" the
  // centre key, "^" power, "e" exponent, "d" delete, "n" change sign, "#" next page;
  // "F" then a digit: the long press of that digit (its function); "C": clear the typed number.
  void type(const std::string& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
      char c = keys[i];
      if (c == 'F')
        controls().longpress(keys[++i]);
      else if (c == 'C')
        controls().longpress(LEFT_SOFT);
      else
        controls().key(key_of(c));
    }
  }

  static int key_of(char c) {
    switch (c) {
      case '.': return GREEN_BUTTON;
      case '+': return 62;
      case '-': return 61;
      case '*': return UP_BUTTON;
      case '/': return DOWN_BUTTON;
      case '=': return ENTER_BUTTON;
      case '^': return '*';
      case 'e': return RIGHT_SOFT;
      case 'd': return LEFT_SOFT;
      case 'n': return RED_BUTTON;
      default: return c;  // digits and '#'
    }
  }

  // The texts above the key legends, top first: result, sign, typed number; the result and the
  // sign are not there before the first operation, and a blank sign shows no text.
  Display display() {
    Texts texts = phone().screen().visible_texts();
    auto end = std::find(texts.begin(), texts.end(), "del");
    Texts lines(texts.begin(), end);
    Display d;
    if (!lines.empty()) d.typed = lines.back();
    if (lines.size() >= 2) d.result = lines.front();
    if (lines.size() == 3) d.sign = lines[1];
    return d;
  }

  bool running() {
    for (CSM_RAM* csm : phone().tasks().csms())
      if (phone().tasks().csm_name(csm) == "Tallyra v0.4 (c)TL") return true;
    return false;
  }

  void close() {
    controls().longpress(RIGHT_SOFT);
    EXPECT_FALSE(running());
  }
};

TEST_F(TallyraTest, ComputesFromLeftToRight) {
  struct Case {
    const char* keys;
    const char* result;
  } cases[] = {
      {"2+3*4=", "20"},     // no precedence
      {"10-4=", "6"},       // the typed number is taken from the result
      {"2^10=", "1024"},
      {"1/4=", "0.25"},
      {"5*0=", "5"},        // a typed 0 leaves the result
      {"7/=", "7"},         // nothing typed: no division by zero
      {"1.5+1.25=", "2.75"},
  };
  for (const Case& c : cases) {
    start();
    type(c.keys);
    EXPECT_EQ(display().result, c.result) << c.keys;
    EXPECT_EQ(display().sign, "=") << c.keys;
    close();
  }
}

TEST_F(TallyraTest, FunctionsOnBothPages) {
  struct Case {
    const char* keys;
    const char* result;
    const char* sign;
  } cases[] = {
      {"4F0", "0.25", "1/x"},
      {"30F1", "0.5", "sin"},
      {"30nF1", "-0.5", "sin"},
      {"60F2", "0.5", "cos"},
      {"45F3", "1", "tan"},
      {"7=90F3", "7", "tan"},  // the tangent of 90 degrees leaves the result
      {"7=90nF3", "7", "tan"},
      {"12F4", "144", "x^2"},
      {"100F5", "4.60517019", "log"},
      {"100F6", "2", "lg10"},
      {"2F7", "1.41421356", "sqrt"},
      {"1F8", "2.71828183", "exp"},
      {"3F9", "1000", "10^x"},
      {"#1F1", "90", "asin"},
      {"#.5F2", "60", "acos"},
      {"#1F3", "45", "atan"},
      {"#1F4", "1.17520119", "sinh"},
      {"#2F5", "3.76219569", "cosh"},
      {"#.5F6", "0.462117157", "tanh"},
      {"#3F7", "27", "x^3"},
      {"#5F9", "120", " ! "},
      {"#3.7F9", "6", " ! "},
      {"#12F9", "479001600", " ! "},
      {"#5F9#100F6", "2", "lg10"},  // a second "#" goes back to the first page
  };
  for (const Case& c : cases) {
    start();
    type(c.keys);
    EXPECT_EQ(display().result, c.result) << c.keys;
    EXPECT_EQ(display().sign, c.sign) << c.keys;
    close();
  }
}

// The factorial is a product in double precision: finite up to 170!, the overflow past it; neither
// a huge, a negative nor a NaN value may convert out of range or loop.
TEST_F(TallyraTest, FactorialOutsideItsRange) {
  struct Case {
    const char* keys;
    const char* result;
  } cases[] = {
      {"#13F9", "6.2270208e+09"},
      {"#22F9", "1.12400073e+21"},
      {"#170F9", "7.25741562e+306"},
      {"#171F9", "inf"},
      {"#2e99F9", "inf"},
      {"#5nF9", "1"},
      {"#2e99nF9", "1"},
  };
  for (const Case& c : cases) {
    start();
    type(c.keys);
    EXPECT_EQ(display().result, c.result) << c.keys;
    close();
  }
  // NaN: the square root of -4, taken over as the typed number by the exchange.
  start();
  type("4nF7");
  std::string nan = display().result;
  EXPECT_NE(nan.find("nan"), std::string::npos) << nan;
  type("#F0F9");
  EXPECT_EQ(display().result, nan);
  close();
}

TEST_F(TallyraTest, TypingDeletingAndTheExponent) {
  struct Case {
    const char* keys;
    const char* typed;
  } cases[] = {
      {"1.50", "1.50"},
      {"1.50d", "1.5"},
      {"1.50dd", "1."},     // the point stays for the next digit
      {"1.50ddd", "0"},     // and goes with the last digit
      {"1.50ddd5", "5"},
      {"2.300d", "2.30"},   // 2.3 x 100 is 229.99999999999997 in binary: still 230 before the cut
      {"0.125dd", "0.10"},
      {"1.005d", "1.00"},
      {"12.345678d", "12.34567"},
      {"123d", "12"},
      {"1234567890", "123456789"},  // a tenth digit is ignored
      {"15e3", "1.5e+03"},
      {"15e324", "1.5e+24"},  // only the last two exponent digits count
      {"5ne3", "-5e+03"},     // a negative value keeps its digits
      {"25n", "-25"},
      {"123C", "0"},
      {"100F5", "0"},  // the release after the long press types no 5
  };
  for (const Case& c : cases) {
    start();
    type(c.keys);
    EXPECT_EQ(display().typed, c.typed) << c.keys;
    close();
  }
}

TEST_F(TallyraTest, PiAndTheExchangeKeepTheTypedNumber) {
  start();
  type("#F8");
  EXPECT_EQ(display(), (Display{"0", " pi", "3.14159265"}));
  type("*2=");
  EXPECT_EQ(display().result, "6.28318531");
  type("5+3F0");
  EXPECT_EQ(display(), (Display{"3", "chn", "5"}));
  close();
}

TEST_F(TallyraTest, HashSwitchesTheLegends) {
  start();
  Texts page0 = phone().screen().visible_texts();
  EXPECT_NE(std::find(page0.begin(), page0.end(), "sin"), page0.end());
  EXPECT_EQ(std::find(page0.begin(), page0.end(), "asin"), page0.end());
  type("#");
  Texts page1 = phone().screen().visible_texts();
  for (const char* label : {"asin", "acos", "atan", "chn"})
    EXPECT_NE(std::find(page1.begin(), page1.end(), label), page1.end()) << label;
  EXPECT_EQ(std::find(page1.begin(), page1.end(), "sin"), page1.end());
  close();
}

// Another GUI's destroyed message leaves the calculator; its own closes it. The phone sends 152
// on SGOLD and 0x640E, with the GUI id at offset 12, on NewSGOLD. The face fills the
// larger screen.
TEST_P(TallyraTest, ComputesAndClosesOnItsOwnGuiDestroyedMessage) {
  boot_family();
  run();
  phone().tasks().post(MMI_CEPID, MSG_GUI_DESTROYED, 0, reinterpret_cast<void*>(0x7777), nullptr);
  phone().run_until_idle();
  EXPECT_TRUE(running());
  type("2+3*4=");
  EXPECT_EQ(display(), (Display{"20", "=", "0"}));
  // A long result reaches under the sign field: the golden shows both whole.
  type("2F71.50#");
  EXPECT_EQ(display(), (Display{"1.41421356", "sqrt", "1.50"}));
  expect_family_screen("face");
  close();
  EXPECT_EQ(phone().log().with("END"), Texts{"END Tallyra"});
}

PHONE_FAMILIES(TallyraTest);

TEST_F(TallyraTest, NoMemoryForTheBufferShowsAMessageAndUnloads) {
  boot();
  phone().heap().fail_next();
  run();
  EXPECT_EQ(phone().log().with("MSG"), Texts{"MSG 1 NoMemory"});
  EXPECT_FALSE(running());
  EXPECT_EQ(phone().log().with("END"), Texts{"END Tallyra"});
}

}  // namespace
