// The firmware's message box: logged, shown over the screen for two seconds, keys pass beneath.
#include <firmware/constants.h>

#include "phone_fixture.h"
#include "screen/screen.h"
#include "svc.h"
#include "widgets/widgets.h"

namespace {

class MessageBox : public phonetest::PhoneTest {};

TEST_F(MessageBox, IsLoggedShownForTwoSecondsAndLeavesKeysToTheScreen) {
  sim::Phone& phone = boot();
  ASSERT_TRUE(start("Lookwise"));
  phone.guarded([] { svc_ShowMSG(1, "\xCF\xF0\xE8\xE2\xE5\xF2"); });  // "Привет" in code page 1251
  phone.run_until_idle();
  EXPECT_EQ(phone.log().with("MSG"), std::vector<std::string>{"MSG 1 Привет"});
  auto texts = phone.screen().visible_texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Привет"), texts.end());

  controls().key(ENTER_BUTTON);  // the browser opens drive 0: beneath the box
  EXPECT_TRUE(phone.widgets().message_box().shown());
  controls().wait(sim::MessageBox::kShowTicks - 1);
  EXPECT_TRUE(phone.widgets().message_box().shown());
  controls().wait(1);
  EXPECT_FALSE(phone.widgets().message_box().shown());
  EXPECT_EQ(phone.screen().visible_texts(), std::vector<std::string>{".."});
}

// "\r", "\n" and "\r\n" break lines; a text longer than the screen scrolls a line a second, and
// the box stays two seconds after its last line came into view.
TEST_F(MessageBox, ShowsEveryLineAndScrollsWhatDoesNotFit) {
  sim::Phone& phone = boot();
  phone.guarded([] { svc_ShowMSG(0, "one\rtwo\nthree\r\nfour"); });
  phone.run_until_idle();
  EXPECT_EQ(texts(), (std::vector<std::string>{"12:00", "one", "two", "three", "four"})) << "a small box leaves the clock";

  std::string many;
  for (int i = 1; i <= 20; ++i) many += "line " + std::to_string(i) + "\r";
  phone.guarded([&] { svc_ShowMSG(0, many.c_str()); });
  phone.run_until_idle();
  std::vector<std::string> first = texts();
  ASSERT_GT(first.size(), 3u);
  ASSERT_LT(first.size(), 20u);
  EXPECT_EQ(first.front(), "line 1");
  size_t fit = first.size();
  controls().wait(sim::MessageBox::kScrollTicks);
  EXPECT_EQ(texts().front(), "line 2");
  controls().wait(sim::MessageBox::kScrollTicks * (20 - fit - 1));
  EXPECT_EQ(texts().back(), "line 20");
  controls().wait(sim::MessageBox::kShowTicks - 1);
  EXPECT_TRUE(phone.widgets().message_box().shown());
  controls().wait(1);
  EXPECT_FALSE(phone.widgets().message_box().shown());
}

}  // namespace
