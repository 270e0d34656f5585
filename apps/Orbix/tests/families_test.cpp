// Orbix, Feastly and Notelet on both phone families, on the built-in drives: each draws after a
// message, and the two daemons leave nothing behind when the phone is switched off.
#include <firmware/constants.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "family_fixture.h"
#include "screens/idle_screen.h"
#include "screen/screen.h"
#include "tasks/tasks.h"

namespace {

class OrganizerFamilies : public phonetest::FamilyTest {};

TEST_P(OrganizerFamilies, TheThreeDrawOnTheIdleScreenAndTheDaemonsLeaveNothingBehind) {
  std::filesystem::copy(DRIVES_DIR, drives_,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  boot_family();
  for (const char* name : {"Orbix", "Feastly", "Notelet"}) ASSERT_TRUE(start(name)) << name;
  phone().tasks().post(MMI_CEPID, 0x7FFF, 0, nullptr, nullptr);
  phone().run_until_idle();
  std::vector<std::string> texts = phone().screen().visible_texts();
  for (const char* text : {"Lunch with team", "-Zaplatit nájem   *Vít", "Porada týmu", "Pay rent by 2 pm"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
  expect_family_screen("organizer_on_idle");
  controls().switch_off();
  EXPECT_TRUE(ended("Orbix"));
  EXPECT_TRUE(ended("Feastly"));
}

PHONE_FAMILIES(OrganizerFamilies);

}  // namespace
