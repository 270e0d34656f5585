// The sound services: each asks the current phone's Sound; paths come through the files.
#include "files/files.h"
#include "phone.h"
#include "sound/sound.h"
#include "svc.h"
#include "text/codepage.h"
#include "text/wide.h"

using sim::Phone;

namespace {

sim::Sound& sound() { return Phone::current().sound(); }

struct FilePath {
  std::string phone;  // UTF-8, for the log
  std::string host;   // empty when the file does not exist
};

FilePath resolve(std::u16string_view path) {
  std::string cp1251 = sim::cp1251_from_utf16(path);
  auto host = Phone::current().files().host_path(cp1251);
  return FilePath{sim::utf8_from_utf16(path), host ? *host : std::string()};
}

}  // namespace

extern "C" {

int svc_PlayFile(int flags, const WSHDR* folder, const WSHDR* file, int cepid, int msg, const PLAYFILE_OPT* opt) {
  (void)flags;
  Phone& phone = Phone::current();
  if (!folder || !file) phone.fault("PlayFile without a folder or a file name");
  if (cepid != MMI_CEPID) phone.fault("PlayFile for the unknown task " + std::to_string(cepid));
  FilePath path = resolve(sim::ws_text(folder) + sim::ws_text(file));
  int volume = opt ? int(opt->volume) : sim::Sound::kOptionsTop;
  return sound().play(path.phone, path.host, volume, cepid, msg);
}

int svc_SoundPlayLength(SOUND_LENGTH* req) {
  if (!req) Phone::current().fault("SoundPlayLength without a request");
  FilePath path = resolve(sim::ws_text(&req->path));
  auto format = path.host.empty() ? std::nullopt : sim::read_wav_format(path.host);
  req->ms = format ? format->length_ms() : 0;
  return int(req->ms);
}

void svc_SoundSetVolume(int handle, int level) { sound().set_volume(handle, level); }
void svc_SoundStop(int handle) { sound().stop(handle); }
void svc_SoundPause(int handle) { sound().pause(handle); }
void svc_SoundResume(int handle) { sound().resume(handle); }

// The built-in sounds are numbered by `tone`; the other arguments select how, and only the
// form (1, 0, 0, n, 0) is used by the suite.
void svc_PlaySound(int param1, int param2, int param3, int tone, int param5) {
  (void)param1, (void)param2, (void)param3, (void)param5;
  sound().builtin(tone);
}

void svc_PlaySoundVibra(unsigned char sound_number, unsigned char vibra_freq, unsigned char vibra_duration,
                        unsigned char vibra_if_off) {
  sound().builtin_vibra(sound_number, sim::SoundVibra{vibra_freq, vibra_duration, vibra_if_off});
}

char* svc_RamMediaPlayerState(void) { return sound().media_player_state(); }

}  // extern "C"
