// The interface task: the CSM queue with the phone's own CSMs at the bottom (the idle screen's CSM
// and GUI among them), the GUI stack with focus, the message queue and its delivery, and the
// worker task's SUBPROC jobs.
//
// Conventions (the firmware's, as the programs rely on them):
// - The queue runs bottom first: the phone's root CSM, two service CSMs of the phone (no names,
//   descriptors in the flash window), then the idle screen's CSM, then the rest.
//   CreateCSM places a new CSM directly above the CSM whose message is being processed, or at the
//   top when none is (a program started by the loader). A background daemon sets the queue's
//   "being processed" word to the first CSM before CreateCSM and so lands beneath the idle screen.
// - A message posted to the interface task (GBS_SendMessage to MMI_CEPID) waits in a FIFO queue.
//   Key messages (403, 404, 405) go through the keyboard hook chain and then to the OnKey method of
//   the top GUI. Every other message is offered to every CSM, from the top of the queue down.
//   A CSM message handler returns non-zero to let the message go on to the CSMs below, 0 when it
//   has taken the message.
// - The family (family.h): a program's CSM descriptor is read, and its handlers and key methods
//   get their message records, in the layout of the phone's family; on NewSGOLD the GUI-destroyed
//   message is 0x640E. A GUI record allocated from the heap must hold the family's GUI record.
// - A CSM whose state word is CSM_STATE_CLOSE (-3) after any of its handlers returns is closed:
//   its GUIs are closed, then its close handler runs, then its record is freed.
// - A GUI closes when its OnKey method returns non-zero or a program closes it: onUnfocus (if it
//   had the focus), onClose, onDestroy; then message 152 with the GUI's id as first data word is
//   offered to every CSM. The top GUI is the last GUI of the topmost CSM that has one; it alone
//   has the focus and receives keys.
// - Redraws are pended and done when no message is waiting: the top GUI draws; a GUI whose
//   canvas does not cover the screen has the GUIs beneath drawn first. Then the layers draw over
//   everything (the message box), in the order they were added.
// - Work per tick: the interface task delivers at most kWorkPerTick messages and redraws (the two
//   counted together) in one tick of the clock, and as many for each thing done from outside
//   (a key, a start: Phone::run_until_idle); what is left waits for the next tick. A program
//   that keeps posting messages to itself (a redraw that sends itself a key) so takes time, as
//   on the phone, instead of holding the phone for ever; no program's ordinary work comes near
//   the bound. Jobs and timers are not counted.
// - SUBPROC jobs run one after another in the worker task, after the messages waiting now. The
//   phone's own jobs (a program the loader starts) queue with them.
// - A test may pre-empt the worker task (preempt_worker): where a worker job waits on the phone
//   (the file and record services it calls outside LockSched), the interface task then gets a
//   turn: its messages and redraws are handled before the job goes on.
// - Each CSM's GUI list (gui_ll at +28) has one 16-byte entry per GUI, in the order they were
//   made; the last entry's word 12 is the id of the CSM's top GUI.
// - Queue commands (CSMQ.cmd, records appended by programs) run one by one after the handler that
//   queued them has returned, before anything else: a command whose byte 8 is not 5 faults;
//   otherwise its procedure at +16 runs with (queue, command) and the record is freed by the
//   phone. A procedure may relink the queue itself; the top GUI then changes with it.
// - TopGUILeave takes the focus from the top GUI; TopGUIEnter(id) gives it to that GUI, which must
//   be the top GUI of the queue as it now stands, and redraws.
// - Switching off closes every CSM from the top of the queue down, the idle screen's last; each
//   close handler runs as if the user had closed that program.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <firmware/records.h>

#include "cleanup.h"
#include "family/family.h"

namespace sim {

class Phone;
class Screen;

// Something drawn over all GUIs (the message box); it asks for a redraw when it changes.
class Layer {
 public:
  virtual ~Layer() = default;
  virtual void draw(Screen& screen) = 0;
};

// The phone's own CSMs while it runs: the root, the two service CSMs, the idle screen's.
constexpr size_t kPhoneCsms = 4;

class Tasks : public ImageResources {
 public:
  static constexpr int kWorkPerTick = 60;

  explicit Tasks(Phone& phone);
  ~Tasks();

  // --- services ---------------------------------------------------------------------------
  int create_csm(const CSM_DESC* desc);
  CSMROOT* root() { return &root_; }
  CSM_RAM* find_csm(int id) const;
  int create_gui(GUI* gui);
  bool close_gui(int id);
  // Closes GUIs of the phone's own without a word to their programs (no onUnfocus, no onClose,
  // whose hooks would run the programs' handlers): each one's onDestroy frees its records, and
  // message 152 follows; then the focus goes to the top GUI left.
  void discard_guis(const std::vector<int>& ids);
  GUI* find_gui(int id) const;
  int top_gui_id() const;
  GUI* top_gui() const { return find_gui(top_gui_id()); }
  // The CSM a GUI belongs to; nullptr when no GUI has this id.
  CSM_RAM* csm_of_gui(int id) const;
  // The id of a GUI record; 0 when it is no GUI of the stack.
  int id_of_gui(const GUI* gui) const;
  void post(int cepid, int msg, int submess, void* data0, void* data1);
  void subproc(void* proc, int arg1, int arg2);
  // A job of the phone's own, queued with the worker task's jobs.
  void phone_job(std::function<void()> job);
  void lock() { ++lock_depth_; }
  bool unlock();
  int lock_depth() const { return lock_depth_; }
  void pend_redraw() { redraw_pending_ = true; }
  // A program's REDRAW: counted, since several requests make one redraw.
  void request_redraw() {
    ++redraw_requests_;
    pend_redraw();
  }
  uint64_t redraw_requests() const { return redraw_requests_; }
  void redraw_now();
  void add_layer(Layer& layer) { layers_.push_back(&layer); }
  void top_gui_leave();
  void top_gui_enter(int id);
  bool has_commands() const { return queue_.cmd.first != nullptr; }
  void run_next_command();
  void disable_idle_timer() { idle_timer_disabled_ = true; }
  bool idle_timer_disabled() const { return idle_timer_disabled_; }

  // --- a test switch: the worker task pre-empted --------------------------------------------
  // At the `wait`-th time from now that a worker job waits on the phone outside LockSched,
  // `turn` runs (a key typed, say) and then the interface task handles the messages and redraws
  // waiting, before the job goes on. Once.
  void preempt_worker(int wait, std::function<void()> turn);
  // Called by the services a worker job waits on (files, records).
  void worker_waits();

  // --- the run loop -----------------------------------------------------------------------
  // Closes every CSM whose state asks for it (set in any handler, also a create handler);
  // false when there was none.
  bool close_marked();
  bool has_messages() const { return !messages_.empty(); }
  void deliver_next();
  bool redraw_pending() const { return redraw_pending_; }
  // Redraws done since the phone started.
  uint64_t redraws() const { return redraws_; }
  bool has_jobs() const { return !jobs_.empty(); }
  void run_next_job();

  // The layout in which the firmware reads records handled by `code`: the family's for code of a
  // program, SGOLD's for the phone's own.
  Family layout_of(const void* code) const;

  // --- inspection for tests and the task list -------------------------------------------
  std::vector<CSM_RAM*> csms() const;  // bottom first
  std::vector<GUI*> guis() const;      // in the order they were made
  int idle_csm_id() const { return root_.idle_id; }
  std::string csm_name(const CSM_RAM* csm) const;
  // Closes the top CSM of the queue unless it is the phone's root (switching off closes them one
  // after the other, each program's jobs run in between); false when none is left.
  bool close_top();
  // What an image leaves behind in the queue (CSMs, GUIs, jobs whose code lies in it); dropped,
  // and with a dropped CSM the phone's own GUIs still in it.
  std::vector<std::string> release_owned(const Image& image) override;

 private:
  struct GuiEntry {
    int id;
    GUI* gui;
    CSM_RAM* csm;
    bool focused;
    GUI_LL_ENTRY* node;  // in csm's gui_ll
  };
  struct Job {
    void* proc;
    int arg1, arg2;
    std::function<void()> phone;  // the phone's own job instead of proc
  };

  void insert_above(CSM_RAM* csm, CSM_RAM* below);
  void unlink(CSM_RAM* csm);
  void close_csm(CSM_RAM* csm);
  void destroy_gui(GuiEntry entry, bool announce);
  GUI_LL_ENTRY* link_gui(CSM_RAM* csm, GUI* gui, int id);
  void unlink_gui(const GuiEntry& entry);
  void refocus();
  void deliver_key(const GBS_MSG& msg);
  void broadcast(GBS_MSG& msg);
  std::vector<GUI*> stacking() const;  // bottom first
  bool covers_screen(const GUI* gui) const;
  CSM_RAM* new_phone_csm(const CSM_DESC* desc);
  CsmDescView descriptor(const CSM_DESC* desc) const;

  Phone& phone_;
  CSMQ queue_{};
  CSMROOT root_{};
  std::vector<GuiEntry> guis_;  // creation order
  std::deque<GBS_MSG> messages_;
  std::deque<Job> jobs_;
  std::vector<Layer*> layers_;
  int next_csm_id_ = 0x1000;
  int next_gui_id_ = 0x100;
  int lock_depth_ = 0;
  bool redraw_pending_ = true;
  uint64_t redraws_ = 0;
  uint64_t redraw_requests_ = 0;
  bool idle_timer_disabled_ = false;
  int focused_gui_ = 0;
  CSM_RAM* closing_ = nullptr;  // whose close handler runs now
  bool in_worker_ = false;      // a program's job runs
  int preempt_countdown_ = 0;
  std::function<void()> preempt_turn_;
};

}  // namespace sim
