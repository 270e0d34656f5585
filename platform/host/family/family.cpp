/*
 * Parses family names, gives each family's screen size, and reads a program's CSM descriptor or
 * builds a message record in that family's layout.
 */
#include "family/family.h"

#include <firmware/constants.h>

namespace sim {

std::optional<Family> parse_family(const std::string& name) {
  if (name == "sgold") return Family::sgold;
  if (name == "newsgold") return Family::newsgold;
  return std::nullopt;
}

ScreenSize family_screen(Family family) {
  // Any family other than sgold gets 240x320.
  return family == Family::sgold ? ScreenSize{132, 176} : ScreenSize{240, 320};
}

CsmDescView read_csm_desc(Family layout, const CSM_DESC* desc) {
  if (layout == Family::sgold)
    return {desc->onMessage, desc->onCreate, desc->onClose, desc->datasize, &desc->maincsm_name};
  // On NewSGOLD the same descriptor bytes are read as CSM_DESC_NSG, so the fields come from that
  // layout's offsets.
  const auto* nsg = reinterpret_cast<const CSM_DESC_NSG*>(desc);
  return {nsg->onMessage, nsg->onCreate, nsg->onClose, nsg->datasize, &nsg->maincsm_name};
}

size_t gui_record_size(Family layout) { return layout == Family::sgold ? sizeof(GUI) : sizeof(GUI_NSG); }

FamilyMessage::FamilyMessage(Family layout, const GBS_MSG& msg) : layout_(layout) {
  if (layout == Family::sgold) {
    sgold_ = msg;
    return;
  }
  nsg_.pid_from = msg.pid_from;
  // Only the GUI-destroyed id differs between the layouts; every other message id is copied
  // unchanged.
  nsg_.msg = msg.msg == MSG_GUI_DESTROYED ? MSG_GUI_DESTROYED_NSG : msg.msg;
  nsg_.submess = msg.submess;
  nsg_.data0 = msg.data0;
  nsg_.data1 = msg.data1;
}

}  // namespace sim
