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

}  // namespace
