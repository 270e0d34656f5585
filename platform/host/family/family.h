// The two phone families. Their firmware offers the same services but reads some records in
// other layouts: the CSM descriptor, the message record and the GUI record (the NSG records of
// firmware/records.h). A phone is of one family; its screen is 132x176 (SGOLD) or 240x320
// (NewSGOLD) unless the phone is told otherwise.
//
// The phone's own CSMs and GUIs (the idle screen, dialogs, menus) are the simulator's code and keep
// the SGOLD structures whatever the family; only what lies in a program's image is read in the
// family's layout.
#pragma once

#include <optional>
#include <string>

#include <firmware/records.h>

namespace sim {

enum class Family { sgold, newsgold };

// "sgold" or "newsgold".
std::optional<Family> parse_family(const std::string& name);

struct ScreenSize {
  int width;
  int height;
};
ScreenSize family_screen(Family family);

// What the firmware reads from a CSM descriptor.
struct CsmDescView {
  int (*onMessage)(CSM_RAM*, GBS_MSG*);
  void (*onCreate)(CSM_RAM*);
  void (*onClose)(CSM_RAM*);
  int32_t datasize;
  const WSHDR* name;
};
CsmDescView read_csm_desc(Family layout, const CSM_DESC* desc);

// Size of the GUI record the firmware reads.
size_t gui_record_size(Family layout);

// A message record as a handler of the given layout receives it, made from the phone's own form.
// On NewSGOLD the GUI-destroyed message carries the family's own id.
class FamilyMessage {
 public:
  FamilyMessage(Family layout, const GBS_MSG& msg);
  FamilyMessage(const FamilyMessage&) = delete;
  FamilyMessage& operator=(const FamilyMessage&) = delete;

  // What the handler is passed; it points at the family's record.
  GBS_MSG* record() { return layout_ == Family::sgold ? &sgold_ : reinterpret_cast<GBS_MSG*>(&nsg_); }

 private:
  Family layout_;
  GBS_MSG sgold_{};
  GBS_MSG_NSG nsg_{};
};

}  // namespace sim
