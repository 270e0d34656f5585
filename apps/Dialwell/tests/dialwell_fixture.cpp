/*
 * Sets up a phone for each Dialwell test and drives it. SetUp boots the family's phone, makes the
 * settings and var folders, and puts the SIM on kImsi, whose network 001-01 is the one
 * kNetworkFile is named for. The typing and start helpers end by settling, one tick of waiting for
 * the worker and the interface. Probe starts DialwellProbe, keeps its loaded image, and finds its
 * functions by symbol; its destructor unloads it.
 */
#include "dialwell_fixture.h"

#include <algorithm>
#include <stdexcept>

#include "../settings.h"
#include "block.h"
#include "phone.h"
#include "phonerecords.h"
#include "screen/screen.h"
#include "svc.h"

// The defaults as the program carries them.
DEFINE_CONFIG(dialwell_config, DIALWELL_CONFIG);

namespace dialwelltest {

const char kNetworkFile[] = "4:\\ZBin\\etc\\Dialwell_001-01.bcfg";
const char kImsi[] = "001010123456789";

void DialwellTest::SetUp() {
  boot_family();
  make_folder("0:\\ZBin\\etc");
  make_folder("4:\\ZBin\\etc");
  make_folder("0:\\ZBin\\var");
  ASSERT_EQ(controls().set("imsi", {kImsi}), "");
}

void write_book(const std::string& text, const std::string& host_folder) {
  std::string error;
  auto records = phonerecords::parse(text, error);
  ASSERT_TRUE(records) << error;
  ASSERT_TRUE(phonerecords::write_store(*records, host_folder, error)) << error;
}

void DialwellTest::book(const std::string& text) {
  make_folder("0:\\System\\apo\\addr");
  write_book(text, host_path("0:\\System\\apo\\addr"));
}

void DialwellTest::settings(const Settings& values, const std::string& file) {
  // The program's default settings, as raw bytes, are the base; only the listed values are
  // changed.
  put_settings(file, std::string(reinterpret_cast<const char*>(&dialwell_config), sizeof dialwell_config), values);
}

void DialwellTest::start_dialwell() {
  ASSERT_TRUE(start("Dialwell"));
  settle();
}

void DialwellTest::type(const std::string& keys) {
  // The cast keeps codes above 0x7F positive key codes instead of negative chars.
  for (char c : keys) controls().key(static_cast<unsigned char>(c));
  settle();
}

void DialwellTest::settle() { controls().wait(1); }

Rows DialwellTest::texts() const { return phone_->screen().visible_texts(); }

bool DialwellTest::shows(const std::string& text) const {
  Rows rows = texts();
  return std::find(rows.begin(), rows.end(), text) != rows.end();
}

std::vector<std::string> DialwellTest::log_with(const std::string& prefix) const { return phone_->log().with(prefix); }

bool DialwellTest::dialler_open() {
  // If no idle CSM is found, or its dialler_id is zero, the dialler counts as closed.
  auto* idle = reinterpret_cast<IDLE_CSM*>(svc_FindCSMbyID(svc_CSM_root()->idle_id));
  return idle && idle->dialler_id;
}

Probe::Probe(sim::Controls& controls) : phone_(controls.phone()) {
  if (!controls.start("DialwellProbe")) throw std::runtime_error("DialwellProbe does not start");
  // Only an image not yet released counts; if several match, the last one listed is kept.
  for (const auto& image : phone_.loader().images())
    if (image->name == "DialwellProbe" && !image->released) image_ = image.get();
  if (!image_) throw std::runtime_error("DialwellProbe is not loaded");
}

// Unloads, so that whatever a call left behind shows as a leak.
Probe::~Probe() {
  phone_.guarded([&] { phone_.call(reinterpret_cast<void (*)()>(function("probe_unload"))); });
  phone_.run_until_idle();
}

void* Probe::function(const char* name) const {
  void* f = phone_.loader().symbol(*image_, name);
  // A missing symbol throws instead of returning null, so callers never cast and call a null
  // pointer.
  if (!f) throw std::runtime_error(std::string("DialwellProbe has no ") + name);
  return f;
}

}  // namespace dialwelltest
