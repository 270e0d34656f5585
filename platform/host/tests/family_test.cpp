// The two phone families: the layouts in which the firmware reads a program's records.
#include <cstring>

#include <firmware/constants.h>

#include "family/family.h"
#include "phone_fixture.h"
#include "svc.h"

namespace {

template <class T>
T word_at(const void* record, size_t offset) {
  // memcpy reads the field at any byte offset without regard to alignment or the field's type.
  T value;
  std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof value);
  return value;
}

TEST(Family, NamesAndScreens) {
  EXPECT_EQ(sim::parse_family("sgold"), sim::Family::sgold);
  EXPECT_EQ(sim::parse_family("newsgold"), sim::Family::newsgold);
  // Only the two full names are accepted.
  EXPECT_EQ(sim::parse_family("NSG"), std::nullopt);
  EXPECT_EQ(sim::family_screen(sim::Family::sgold).height, 176);
  EXPECT_EQ(sim::family_screen(sim::Family::newsgold).width, 240);
  // The newer family's GUI record is 4 bytes larger.
  EXPECT_EQ(sim::gui_record_size(sim::Family::sgold), 60u);
  EXPECT_EQ(sim::gui_record_size(sim::Family::newsgold), 64u);
}

TEST(Family, MessageRecordInEachLayout) {
  int data0 = 0, data1 = 0;
  // The fields are pid, message id, sub-message, and the two data pointers.
  GBS_MSG msg{int16_t(MMI_CEPID), MSG_GUI_DESTROYED, 0x1234, &data0, &data1};

  sim::FamilyMessage sgold(sim::Family::sgold, msg);
  // In the older layout the message id is a 16-bit field at offset 2, and the first data pointer
  // is at 8.
  EXPECT_EQ(word_at<int16_t>(sgold.record(), 2), MSG_GUI_DESTROYED);
  EXPECT_EQ(word_at<void*>(sgold.record(), 8), &data0);

  sim::FamilyMessage nsg(sim::Family::newsgold, msg);
  // In the newer layout each field is 32 bits wide, at 0, 4, 8, 12 and 16.
  EXPECT_EQ(word_at<int32_t>(nsg.record(), 0), MMI_CEPID);
  // The GUI-destroyed id is translated for this family.
  EXPECT_EQ(word_at<int32_t>(nsg.record(), 4), 0x640E) << "the newer family's GUI-destroyed id";
  EXPECT_EQ(word_at<int32_t>(nsg.record(), 8), 0x1234);
  EXPECT_EQ(word_at<void*>(nsg.record(), 12), &data0);
  EXPECT_EQ(word_at<void*>(nsg.record(), 16), &data1);

  msg.msg = KEY_DOWN;
  sim::FamilyMessage key(sim::Family::newsgold, msg);
  EXPECT_EQ(word_at<int32_t>(key.record(), 4), KEY_DOWN) << "other ids are the same in both";
}

void on_close(CSM_RAM*) {}

TEST(Family, DescriptorInTheNewerLayout) {
  // Any distinct value will do; the view only has to point at it.
  static const int states = -11;
  CSM_DESC_NSG desc{};
  desc.onClose = on_close;
  desc.datasize = 44;
  desc.statesize = 1;
  desc.states = &states;
  // The newer record is passed through the older type, and read_csm_desc finds each field at the
  // newer family's offsets.
  sim::CsmDescView view = sim::read_csm_desc(sim::Family::newsgold, reinterpret_cast<const CSM_DESC*>(&desc));
  EXPECT_EQ(view.onClose, on_close);
  EXPECT_EQ(view.datasize, 44);
  // The name is read as the address of the record's own name field.
  EXPECT_EQ(view.name, &desc.maincsm_name);
}

class FamilyPhone : public phonetest::PhoneTest {};

TEST_F(FamilyPhone, IsNewSgoldAnswersFromThePhone) {
  boot();
  // A plain boot gives the older family.
  EXPECT_EQ(svc_isnewsgold(), 0);
  sim::PhoneOptions options;
  options.family = sim::Family::newsgold;
  // Booting again with options replaces the phone.
  boot(options);
  EXPECT_EQ(svc_isnewsgold(), 1);
}

TEST_F(FamilyPhone, GuiRecordMustHoldTheFirmwaresRecord) {
  sim::Phone& phone = boot();
  // A 40-byte record, smaller than either family's GUI record, zeroed apart from a methods pointer
  // to an empty table.
  auto* small = static_cast<GUI*>(phone.heap().alloc(40, 0));
  std::memset(static_cast<void*>(small), 0, 40);
  static const GUI_METHODS methods{};
  small->methods = &methods;
  // Creating the GUI faults inside the guard instead of reading past the record.
  EXPECT_FALSE(phone.guarded([&] { svc_CreateGUI(small); }));
  ASSERT_EQ(phone.faults().size(), 1u);
  EXPECT_NE(phone.faults()[0].find("smaller than the firmware's GUI record"), std::string::npos);
  // The record is released by hand, and the test records that it caused a fault.
  phone.heap().release(small);
  expect_clean_ = false;
}

}  // namespace
