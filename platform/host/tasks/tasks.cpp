/*
 * Models the interface task on top of the firmware's own records: the CSM queue is a doubly linked
 * list held in the CSMQ record, and each GUI has a host-side GuiEntry mirrored by a node in its
 * CSM's gui_ll. Services only append messages, jobs and queue commands, or set a CSM's close
 * state. The run loop then calls deliver_next, run_next_job and run_next_command, and each of
 * these ends with close_marked. Before every call into program code, current_msg_processing_csm is
 * set to the CSM the call runs for and is restored afterwards, so a CreateCSM or CreateGUI made
 * inside a handler lands next to that CSM. refocus compares the top GUI with focused_gui_ and
 * moves the focus when they differ.
 */
#include "tasks/tasks.h"

#include <algorithm>

#include <firmware/constants.h>

#include "screens/idle_screen.h"
#include "screens/phone_screens.h"
#include "input/input.h"
#include "phone.h"
#include "screen/screen.h"
#include "text/wide.h"

namespace sim {

namespace {
// The root descriptor's single-entry state table.
const int kPhoneStates[1] = {0};

// Returns non-zero, so the root never takes a message; as the bottom CSM, it is the last one a
// broadcast reaches.
int root_onmessage(CSM_RAM*, GBS_MSG*) { return 1; }
void root_oncreate(CSM_RAM*) {}
void root_onclose(CSM_RAM*) {}

// Holds a bare CSM_RAM and has no name, so csm_name of the root is empty.
const CSM_DESC kRootDesc = {
    .onMessage = root_onmessage,
    .onCreate = root_oncreate,
    .onClose = root_onclose,
    .datasize = sizeof(CSM_RAM),
    .statesize = 1,
    .states = kPhoneStates,
    .maincsm_name = {},
};
}  // namespace

// Each new_phone_csm appends at the top, so the order of these calls is the bottom-first order of
// the queue.
Tasks::Tasks(Phone& phone) : phone_(phone) {
  root_.csm_q = &queue_;
  queue_.id = MMI_CEPID;
  new_phone_csm(&kRootDesc);
  for (int n = 0; n < kServiceCsms; ++n) new_phone_csm(service_csm_desc(n));
  CSM_RAM* idle = new_phone_csm(idle_csm_desc(phone_.options().family));
  root_.idle_id = idle->id;
  // With the idle CSM marked as the one being processed, create_gui makes it the idle GUI's owner
  // instead of the top CSM.
  queue_.current_msg_processing_csm = idle;
  // The idle-screen hooks read the idle GUI's id from the idle CSM's instance record.
  reinterpret_cast<MAIN_CSM*>(idle)->gui_id = create_gui(idle_gui(phone_));
  // Cleared so that a program the loader starts afterwards goes to the top of the queue.
  queue_.current_msg_processing_csm = nullptr;
}

// Only the gui_ll nodes allocated with new are freed here; CSM and GUI records belong to the phone
// heap or to programs.
Tasks::~Tasks() {
  for (const GuiEntry& g : guis_) delete g.node;
}

// Unlike create_csm, this has no datasize check, calls no onCreate and does no refocus, and it
// always appends at the top.
CSM_RAM* Tasks::new_phone_csm(const CSM_DESC* desc) {
  int32_t datasize = descriptor(desc).datasize;
  auto* csm = static_cast<CSM_RAM*>(phone_.heap().alloc(size_t(datasize), 0, BlockKind::Phone));
  // Zeroing the whole record first leaves the links, state and GUI list null or 0 before constr
  // and id are set.
  std::fill_n(reinterpret_cast<uint8_t*>(csm), datasize, 0);
  csm->constr = desc;
  csm->id = next_csm_id_++;
  insert_above(csm, static_cast<CSM_RAM*>(queue_.csm.last));
  return csm;
}

// A null `below` inserts at the bottom. With below = last, the new CSM becomes last, and its next
// is null.
void Tasks::insert_above(CSM_RAM* csm, CSM_RAM* below) {
  csm->prev = below;
  csm->next = below ? below->next : static_cast<CSM_RAM*>(queue_.csm.first);
  if (below)
    below->next = csm;
  else
    queue_.csm.first = csm;
  if (csm->next)
    csm->next->prev = csm;
  else
    queue_.csm.last = csm;
}

void Tasks::unlink(CSM_RAM* csm) {
  if (csm->prev)
    csm->prev->next = csm->next;
  else
    queue_.csm.first = csm->next;
  if (csm->next)
    csm->next->prev = csm->prev;
  else
    queue_.csm.last = csm->prev;
  // Clearing the links keeps a stale pointer from following the queue after removal.
  csm->next = csm->prev = nullptr;
}

std::vector<CSM_RAM*> Tasks::csms() const {
  std::vector<CSM_RAM*> out;
  for (auto* c = static_cast<CSM_RAM*>(queue_.csm.first); c; c = c->next) out.push_back(c);
  return out;
}

std::vector<GUI*> Tasks::guis() const {
  std::vector<GUI*> out;
  for (const auto& g : guis_) out.push_back(g.gui);
  return out;
}

CSM_RAM* Tasks::find_csm(int id) const {
  for (auto* c = static_cast<CSM_RAM*>(queue_.csm.first); c; c = c->next)
    if (c->id == id) return c;
  return nullptr;
}

// Code inside a loaded program image reads records in the phone family's layout; any other
// address, meaning the phone's own code, reads them as SGOLD.
Family Tasks::layout_of(const void* code) const {
  return phone_.loader().live_image_at(code) ? phone_.options().family : Family::sgold;
}

CsmDescView Tasks::descriptor(const CSM_DESC* desc) const {
  // The idle CSM's own descriptor is in the family's layout, as the programs that patch it copy it.
  if (desc == idle_csm_desc(phone_.options().family)) return read_csm_desc(phone_.options().family, desc);
  // The message handler heads the descriptor in both layouts.
  return read_csm_desc(layout_of(reinterpret_cast<const void*>(desc->onMessage)), desc);
}

std::string Tasks::csm_name(const CSM_RAM* csm) const { return utf8_of(descriptor(csm->constr).name); }

int Tasks::create_csm(const CSM_DESC* desc) {
  // A null descriptor or a datasize smaller than CSM_RAM faults, but a heap that runs short
  // returns 0 and creates nothing.
  if (!desc) phone_.fault("CreateCSM without a descriptor");
  CsmDescView view = descriptor(desc);
  if (view.datasize < int(sizeof(CSM_RAM))) phone_.fault("CreateCSM with a bad descriptor");
  auto* csm = static_cast<CSM_RAM*>(phone_.heap().alloc(size_t(view.datasize), 0, BlockKind::Phone));
  if (!csm) return 0;
  std::fill_n(reinterpret_cast<uint8_t*>(csm), view.datasize, 0);
  csm->constr = desc;
  csm->id = next_csm_id_++;
  // The new CSM goes directly above the CSM whose message is being processed, or at the top when
  // none is.
  CSM_RAM* below = queue_.current_msg_processing_csm;
  insert_above(csm, below ? below : static_cast<CSM_RAM*>(queue_.csm.last));

  CSM_RAM* was = queue_.current_msg_processing_csm;
  // onCreate runs as the new CSM, so GUIs and CSMs it creates belong to it or sit above it.
  queue_.current_msg_processing_csm = csm;
  phone_.call(view.onCreate, csm);
  queue_.current_msg_processing_csm = was;
  // The id is returned even if onCreate set the close state; close_marked closes the CSM later.
  int id = csm->id;
  // GUIs made in onCreate may have changed the top GUI.
  refocus();
  return id;
}

int Tasks::create_gui(GUI* gui) {
  if (!gui || !gui->methods) phone_.fault("CreateGUI with a bad record");
  const HeapBlock* block = phone_.heap().find(gui);
  // Only heap blocks can be size-checked; a GUI record in static storage passes unchecked.
  if (block && block->size < gui_record_size(layout_of(gui->methods)))
    phone_.fault("CreateGUI with a record smaller than the firmware's GUI record");
  CSM_RAM* owner = queue_.current_msg_processing_csm;
  if (!owner) owner = static_cast<CSM_RAM*>(queue_.csm.last);
  // GUI ids start at 0x100, so 0 always means "no GUI".
  int id = next_gui_id_++;
  // The entry is recorded before onCreate, so the GUI is already findable and stacked while
  // onCreate runs; onCreate receives service 0x14, the allocator that refocus also passes as
  // malloc.
  guis_.push_back(GuiEntry{id, gui, owner, false, link_gui(owner, gui, id)});
  if (gui->methods->onCreate) phone_.call(gui->methods->onCreate, gui, phone_.service_table()[0x14]);
  refocus();
  return id;
}

GUI* Tasks::find_gui(int id) const {
  for (const auto& g : guis_)
    if (g.id == id) return g.gui;
  return nullptr;
}

CSM_RAM* Tasks::csm_of_gui(int id) const {
  for (const auto& g : guis_)
    if (g.id == id) return g.csm;
  return nullptr;
}

int Tasks::id_of_gui(const GUI* gui) const {
  for (const auto& g : guis_)
    if (g.gui == gui) return g.id;
  return 0;
}

int Tasks::top_gui_id() const {
  // The top GUI is the last entry of the bottom-first stacking, that is, the newest GUI of the
  // topmost CSM that owns any GUI.
  std::vector<GUI*> stack = stacking();
  if (stack.empty()) return 0;
  for (const auto& g : guis_)
    if (g.gui == stack.back()) return g.id;
  return 0;
}

void Tasks::refocus() {
  int top = top_gui_id();
  // Nothing happens, and no redraw is pended, while the top GUI stays the same.
  if (top == focused_gui_) return;
  auto mfree = reinterpret_cast<void (*)(void*)>(phone_.service_table()[0x15]);
  auto malloc = reinterpret_cast<void* (*)(int)>(phone_.service_table()[0x14]);
  for (auto& g : guis_)
    if (g.id == focused_gui_ && g.focused) {
      g.focused = false;
      if (g.gui->methods->onUnfocus) phone_.call(g.gui->methods->onUnfocus, g.gui, mfree);
    }
  focused_gui_ = top;
  for (auto& g : guis_)
    if (g.id == top) {
      g.focused = true;
      if (g.gui->methods->onFocus) phone_.call(g.gui->methods->onFocus, g.gui, malloc, mfree);
    }
  // Any change of focus redraws.
  redraw_pending_ = true;
}

// Appends at the tail of the CSM's gui_ll, so the last node is the CSM's newest GUI; the node is
// kept in the GuiEntry for unlinking.
GUI_LL_ENTRY* Tasks::link_gui(CSM_RAM* csm, GUI* gui, int id) {
  // The phone's own bookkeeping: outside the heap programs share, so it never runs short.
  auto* node = new GUI_LL_ENTRY{};
  node->next = nullptr;
  node->prev = static_cast<GUI_LL_ENTRY*>(csm->gui_ll.last);
  node->gui = gui;
  node->id = id;
  if (node->prev)
    node->prev->next = node;
  else
    csm->gui_ll.first = node;
  csm->gui_ll.last = node;
  return node;
}

void Tasks::unlink_gui(const GuiEntry& entry) {
  GUI_LL_ENTRY* node = entry.node;
  if (node->prev)
    node->prev->next = node->next;
  else
    entry.csm->gui_ll.first = node->next;
  if (node->next)
    node->next->prev = node->prev;
  else
    entry.csm->gui_ll.last = node->prev;
  // The node is freed here; the caller's GuiEntry must not be used to unlink again.
  delete node;
}

// The caller must already have erased the entry from guis_, and it calls refocus afterwards. The
// handlers run in the order onUnfocus (only for the focused GUI), onClose, onDestroy, each with
// mfree; when `announce` is set, the GUI's id goes out as data0 of the message.
void Tasks::destroy_gui(GuiEntry entry, bool announce) {
  unlink_gui(entry);
  auto mfree = reinterpret_cast<void (*)(void*)>(phone_.service_table()[0x15]);
  const GUI_METHODS* m = entry.gui->methods;
  if (entry.id == focused_gui_) {
    focused_gui_ = 0;
    if (m->onUnfocus) phone_.call(m->onUnfocus, entry.gui, mfree);
  }
  if (m->onClose) phone_.call(m->onClose, entry.gui, mfree);
  if (m->onDestroy) phone_.call(m->onDestroy, entry.gui, mfree);
  if (announce) post(MMI_CEPID, MSG_GUI_DESTROYED, 0, reinterpret_cast<void*>(entry.id), nullptr);
}

bool Tasks::close_gui(int id) {
  auto it = std::find_if(guis_.begin(), guis_.end(), [&](const GuiEntry& g) { return g.id == id; });
  if (it == guis_.end()) return false;
  GuiEntry entry = *it;
  // Erasing before destroy_gui keeps the closing GUI from counting as the top GUI or from being
  // found by its own handlers. An unknown id returns false.
  guis_.erase(it);
  destroy_gui(entry, true);
  refocus();
  return true;
}

void Tasks::discard_guis(const std::vector<int>& ids) {
  auto mfree = reinterpret_cast<void (*)(void*)>(phone_.service_table()[0x15]);
  for (int id : ids) {
    auto it = std::find_if(guis_.begin(), guis_.end(), [&](const GuiEntry& g) { return g.id == id; });
    if (it == guis_.end()) continue;
    GuiEntry entry = *it;
    guis_.erase(it);
    unlink_gui(entry);
    // The focus is cleared without onUnfocus, and a single refocus at the end picks the new top.
    if (entry.id == focused_gui_) focused_gui_ = 0;
    if (entry.gui->methods->onDestroy) phone_.call(entry.gui->methods->onDestroy, entry.gui, mfree);
    post(MMI_CEPID, MSG_GUI_DESTROYED, 0, reinterpret_cast<void*>(entry.id), nullptr);
  }
  refocus();
}

void Tasks::close_csm(CSM_RAM* csm) {
  // The loop walks backwards, newest GUI first, so each erase leaves the indices still to visit in
  // place. No MSG_GUI_DESTROYED is posted for these GUIs.
  for (size_t i = guis_.size(); i-- > 0;)
    if (guis_[i].csm == csm) {
      GuiEntry entry = guis_[i];
      guis_.erase(guis_.begin() + long(i));
      destroy_gui(entry, false);
    }
  CSM_RAM* was = queue_.current_msg_processing_csm;
  queue_.current_msg_processing_csm = csm;
  // Marks the CSM so that release_owned leaves it alone if its close handler releases the image
  // holding its descriptor.
  closing_ = csm;
  phone_.call(descriptor(csm->constr).onClose, csm);
  closing_ = nullptr;
  // The CSM being processed is restored only if it is not the one about to be freed.
  queue_.current_msg_processing_csm = was == csm ? nullptr : was;
  unlink(csm);
  phone_.heap().release(csm);
  refocus();
}

bool Tasks::close_marked() {
  bool closed = false;
  // After each close the scan restarts from the bottom, because a close handler may close or free
  // other CSMs and make c->next stale.
  for (bool again = true; again;) {
    again = false;
    for (auto* c = static_cast<CSM_RAM*>(queue_.csm.first); c; c = c->next)
      if (c->state == CSM_STATE_CLOSE) {
        c->state = 0;  // taken: a close handler that faults is not run again
        close_csm(c);
        closed = again = true;
        break;
      }
  }
  return closed;
}

void Tasks::post(int cepid, int msg, int submess, void* data0, void* data1) {
  // Only the interface task has a queue; any other cepid faults, and every message carries
  // MMI_CEPID as its sender.
  if (cepid != MMI_CEPID) phone_.fault("message " + std::to_string(msg) + " to unknown task " + std::to_string(cepid));
  GBS_MSG m{};
  m.pid_from = int16_t(MMI_CEPID);
  m.msg = int16_t(msg);
  m.submess = submess;
  m.data0 = data0;
  m.data1 = data1;
  messages_.push_back(m);
}

// The caller must check has_messages first, since front() on an empty deque is undefined.
void Tasks::deliver_next() {
  in_worker_ = false;  // also after a job a fault abandoned
  GBS_MSG m = messages_.front();
  messages_.pop_front();
  if (m.msg == KEY_DOWN || m.msg == KEY_UP || m.msg == LONG_PRESS)
    deliver_key(m);
  else
    broadcast(m);
  close_marked();
}

void Tasks::deliver_key(const GBS_MSG& m) {
  // Any hook result other than KEYHOOK_NEXT swallows the key.
  if (phone_.input().run_hooks(m.submess, m.msg) != KEYHOOK_NEXT) return;
  int id = top_gui_id();
  GUI* gui = find_gui(id);
  if (!gui || !gui->methods->OnKey) return;
  // The message is copied into the layout of the code that will read it.
  FamilyMessage copy(layout_of(reinterpret_cast<const void*>(gui->methods->OnKey)), m);
  GUI_MSG gm{};
  gm.keys = int16_t(m.submess);
  gm.gbsmsg = copy.record();
  CSM_RAM* owner = nullptr;
  for (const auto& g : guis_)
    if (g.id == id) owner = g.csm;
  CSM_RAM* was = queue_.current_msg_processing_csm;
  queue_.current_msg_processing_csm = owner;
  int result = phone_.call(gui->methods->OnKey, gui, &gm);
  queue_.current_msg_processing_csm = was;
  // A non-zero OnKey result closes that GUI, even if the top GUI has changed in the meantime.
  if (result) close_gui(id);
}

void Tasks::broadcast(GBS_MSG& m) {
  std::vector<int> ids;
  // The ids are taken top-down before any handler runs; each one is looked up again, so CSMs that
  // handlers create or free do not break the walk.
  for (auto* c = static_cast<CSM_RAM*>(queue_.csm.last); c; c = c->prev) ids.push_back(c->id);
  for (int id : ids) {
    CSM_RAM* csm = find_csm(id);
    if (!csm || csm->state == CSM_STATE_CLOSE) continue;
    CsmDescView desc = descriptor(csm->constr);
    FamilyMessage copy(layout_of(reinterpret_cast<const void*>(desc.onMessage)), m);
    CSM_RAM* was = queue_.current_msg_processing_csm;
    queue_.current_msg_processing_csm = csm;
    int go_on = phone_.call(desc.onMessage, csm, copy.record());
    queue_.current_msg_processing_csm = was;
    // A handler returning 0 has taken the message, and the CSMs below never see it.
    if (!go_on) break;
  }
}

void Tasks::subproc(void* proc, int arg1, int arg2) { jobs_.push_back(Job{proc, arg1, arg2, {}}); }

void Tasks::phone_job(std::function<void()> job) { jobs_.push_back(Job{nullptr, 0, 0, std::move(job)}); }

// The caller must check has_jobs first. in_worker_ is set only for program jobs, so worker_waits
// can pre-empt only those.
void Tasks::run_next_job() {
  Job job = std::move(jobs_.front());
  jobs_.pop_front();
  if (job.phone) {
    job.phone();
  } else {
    in_worker_ = true;
    phone_.call(reinterpret_cast<void (*)(int, int)>(job.proc), job.arg1, job.arg2);
  }
  in_worker_ = false;
  close_marked();
}

void Tasks::preempt_worker(int wait, std::function<void()> turn) {
  preempt_countdown_ = wait;
  preempt_turn_ = std::move(turn);
}

void Tasks::worker_waits() {
  // With wait = 2, the first qualifying wait lowers the countdown to 1 and returns, and the second
  // lowers it to 0 and runs `turn`. A wait of 1 or less fires on the first one.
  if (!in_worker_ || lock_depth_ > 0 || !preempt_turn_ || --preempt_countdown_ > 0) return;
  std::function<void()> turn = std::move(preempt_turn_);
  // Cleared before `turn` runs, so the pre-emption happens once.
  preempt_turn_ = nullptr;
  // The interface task's work that follows does not count as worker waiting.
  in_worker_ = false;
  turn();
  for (;;) {
    if (has_messages())
      deliver_next();
    else if (redraw_pending())
      redraw_now();
    else
      break;
  }
  in_worker_ = true;
}

bool Tasks::close_top() {
  auto* top = static_cast<CSM_RAM*>(queue_.csm.last);
  // The root at the bottom is never closed, so false means only the root remains or the queue is
  // empty.
  if (!top || top == queue_.csm.first) return false;
  // A close handler that faults is abandoned; the CSM goes all the same.
  if (!phone_.guarded([&] { close_csm(top); }) && find_csm(top->id) == top) {
    closing_ = nullptr;
    queue_.current_msg_processing_csm = nullptr;
    unlink(top);
    phone_.heap().release(top);
  }
  return true;
}

void Tasks::top_gui_leave() {
  // The focus goes without a redraw, and focused_gui_ = 0 makes the next refocus hand it back to
  // the top GUI.
  auto mfree = reinterpret_cast<void (*)(void*)>(phone_.service_table()[0x15]);
  for (auto& g : guis_)
    if (g.id == focused_gui_ && g.focused) {
      g.focused = false;
      if (g.gui->methods->onUnfocus) phone_.call(g.gui->methods->onUnfocus, g.gui, mfree);
    }
  focused_gui_ = 0;
}

void Tasks::top_gui_enter(int id) {
  // Id 0, or any GUI other than the current top, faults.
  if (id == 0 || id != top_gui_id())
    phone_.fault("TopGUIEnter with GUI " + std::to_string(id) + ", which is not the top GUI");
  refocus();
}

// The caller must check has_commands first. Only CSMQ_CMD_PROCEDURE commands run; the procedure
// gets the queue and the command record.
void Tasks::run_next_command() {
  auto* cmd = static_cast<CSMQ_CMD*>(queue_.cmd.first);
  // Off the list first: a command that faults is not run again.
  queue_.cmd.first = cmd->next;
  if (cmd->next)
    cmd->next->prev = nullptr;
  else
    queue_.cmd.last = nullptr;
  if (cmd->kind != CSMQ_CMD_PROCEDURE) phone_.fault("queue command of kind " + std::to_string(cmd->kind));
  phone_.call(cmd->proc, &queue_, cmd);
  // The record passes from the program to the phone, which frees it.
  phone_.heap().release(cmd);
  // The procedure may have relinked the queue, so the top GUI is looked up again.
  refocus();
  close_marked();
}

bool Tasks::unlock() {
  // At depth 0 nothing changes, and the caller reports the unbalanced unlock.
  if (lock_depth_ == 0) return false;
  --lock_depth_;
  return true;
}

// GUIs come grouped by their CSM in queue order, and within a CSM in creation order.
std::vector<GUI*> Tasks::stacking() const {
  std::vector<GUI*> out;
  for (auto* c = static_cast<CSM_RAM*>(queue_.csm.first); c; c = c->next)
    for (const auto& g : guis_)
      if (g.csm == c) out.push_back(g.gui);
  return out;
}

bool Tasks::covers_screen(const GUI* gui) const {
  // A GUI without a canvas never counts as covering the screen.
  const RECT* c = gui->canvas;
  return c && c->x <= 0 && c->y <= 0 && c->x2 >= phone_.screen().width() - 1 &&
         c->y2 >= phone_.screen().height() - 1;
}

void Tasks::redraw_now() {
  redraw_pending_ = false;
  ++redraws_;
  std::vector<GUI*> stack = stacking();
  if (stack.empty()) return;
  size_t from = stack.size() - 1;
  while (from > 0 && !covers_screen(stack[from])) --from;
  for (size_t i = from; i < stack.size(); ++i)
    if (stack[i]->methods->OnRedraw) phone_.call(stack[i]->methods->OnRedraw, stack[i]);
  for (Layer* layer : layers_) layer->draw(phone_.screen());
}

std::vector<std::string> Tasks::release_owned(const Image& image) {
  auto inside = [&](const void* p) { return image.contains(p); };
  std::vector<std::string> left;
  // GUIs whose methods or record lie in the image are dropped without calling any of their
  // handlers, since that code goes away with the image.
  for (size_t i = guis_.size(); i-- > 0;)
    if (inside(guis_[i].gui->methods) || inside(guis_[i].gui)) {
      left.push_back("gui " + std::to_string(guis_[i].id));
      unlink_gui(guis_[i]);
      guis_.erase(guis_.begin() + long(i));
    }
  for (auto* c = static_cast<CSM_RAM*>(queue_.csm.first); c;) {
    // next is taken before the CSM may be freed.
    CSM_RAM* next = c->next;
    // The CSM being closed goes right after its close handler, which may release the image
    // that holds its descriptor (an idle-screen hook leaving through SEQKILLER).
    if (c != closing_ && (inside(c->constr) || inside(reinterpret_cast<const void*>(c->constr->onMessage)))) {
      left.push_back("csm " + std::to_string(c->id));
      // The phone's own GUIs still in it (an error box over the program's screen) go with it.
      std::vector<int> in_it;
      for (const auto& g : guis_)
        if (g.csm == c) in_it.push_back(g.id);
      // These GUIs run their phone-side onDestroy and are announced, before their CSM's record is
      // freed.
      if (!in_it.empty()) discard_guis(in_it);
      unlink(c);
      phone_.heap().release(c);
    }
    c = next;
  }
  // Only program jobs whose procedure lies in the image are dropped; the phone's own jobs stay
  // queued.
  std::erase_if(jobs_, [&](const Job& j) {
    if (j.phone || !inside(j.proc)) return false;
    left.push_back("subproc job");
    return true;
  });
  return left;
}

}  // namespace sim
