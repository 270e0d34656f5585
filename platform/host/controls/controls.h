// The one way the phone is driven from outside: the runner's script, the tests and the web page
// all go through Controls. Every control lets the phone run until it has nothing left to do now,
// so what a control caused is done when it returns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/drive_transfer.h"

namespace sim {

class Phone;

class Controls {
 public:
  explicit Controls(Phone& phone) : phone_(phone) {}

  Phone& phone() { return phone_; }

  // --- programs -------------------------------------------------------------------------------
  // Starts host program NAME as the loader does, own path 0:\ZBin\NAME.elf, optionally on a file
  // (a phone path in code page 1251). false with an error text when it cannot be loaded.
  bool start(const std::string& name, const std::optional<std::string>& file = std::nullopt,
             std::string* error = nullptr);

  // The programs this phone can start (their images were built), sorted.
  std::vector<std::string> programs() const;

  // --- keys and time -------------------------------------------------------------------------
  void key(int key);        // press, then release
  void press(int key);
  void release(int key);
  void longpress(int key);  // press, hold until one long press, release
  void wait(uint64_t ticks);
  // Types text at the cursor of the focused editable item of an input dialog, as the keypad
  // would; false when no editable item has the focus.
  bool type(std::u16string_view text);

  // --- the phone's condition ----------------------------------------------------------------
  // `set NAME VALUE...` (state/set_table.h); empty on success, else the error.
  std::string set(const std::string& name, const std::vector<std::string>& values);
  // What the outside settings editor does after writing a settings file (message 1009 with the
  // path, in code page 1251); false when the phone has no memory for the message.
  bool reconfig(const std::string& path);
  // Posts a message to the interface task, as a program would: every CSM sees it, idle-screen
  // indicators draw after it.
  void post(int msg, int param = 0);
  // Message 1010 as another program sends it: a record naming the receiver (8-bit text; none:
  // a null name), the sender and the data word, freed once every CSM has had the message. false
  // when the phone has no memory for it.
  bool ipc(const std::optional<std::string>& receiver, const std::string& sender, int param, intptr_t data = 0);
  // The network's side of calls and USSD (state/calls.h): a call connected, the call ended, a
  // USSD text answering a request (or, with `notice`, sent by the network of its own) packed in
  // GSM 7-bit or UCS-2. Empty on success, else why the network refused.
  std::string connect();
  std::string hangup();
  std::string ussd(std::u16string_view text, bool ucs2, bool notice);
  // Switches the phone off: every CSM closes, from the top of the queue down.
  void switch_off();
  // Answers the question or error box on top as its keys would (widgets/boxes.h); false when
  // no box is on top.
  bool answer(bool yes);
  // Opens one of the phone's own screens (screens/phone_screens.h); false for no such name.
  bool screen(const std::string& name);
  // A call comes in from `number` (8-bit text); `set call off` ends it.
  void call_in(const std::string& number);
  // The CSM queue from the top: "id descriptor name" per CSM ("%08X" descriptor, "-" without a
  // name of its own).
  std::vector<std::string> tasks() const;
  // Makes a service absent for the rest of this phone's life; false for no such service.
  bool absent(const std::string& service);

  // --- what is seen ---------------------------------------------------------------------------
  // The texts visible now, top to bottom, as UTF-8.
  std::vector<std::string> texts() const;
  // The texts of the message boxes shown so far (the MSG lines).
  std::vector<std::string> messages() const;
  // The items of the input dialog on top, "N TYPE TEXT" each (widgets/input_dialog.h); nothing
  // when the top GUI is no input dialog.
  std::vector<std::string> items() const;
  // Writes the screen as a PNG, each pixel a square of scale x scale; false on an I/O error.
  bool shot(const std::string& path, int scale = 1) const;
  // The same PNG's bytes.
  std::vector<uint8_t> shot_png(int scale = 1) const;
  // The screen's pixels, RGB565, row by row.
  int screen_width() const;
  int screen_height() const;
  std::vector<uint16_t> screen_pixels() const;

  // --- the drives, to and from the computer (drive_transfer.h; paths and names in UTF-8) ----
  std::optional<FolderListing> folder(std::string_view path, std::string& error);
  std::optional<std::string> download(std::string_view path, size_t limit, std::string& error);
  // The new file's phone path.
  std::optional<std::string> upload(std::string_view folder, std::string_view name, std::string_view bytes,
                                    std::string& error);

 private:
  Phone& phone_;
};

}  // namespace sim
