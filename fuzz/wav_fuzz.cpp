// Fuzz target of the phone's WAV reading: the chunk walk that decides whether a file can be
// played, and, when it can, every sample of it as the recorder reads, converts and mixes it.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "sound/recorder.h"
#include "sound/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = memfd_create("wav", 0);
  if (fd < 0) return 0;
  if (write(fd, data, size) != ssize_t(size)) {
    close(fd);
    return 0;
  }
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (auto format = sim::read_wav_format(path)) {
    uint64_t ms = uint64_t(format->data_bytes) * 1000 / format->byte_rate();
    if (format->length_ms() != (ms > UINT32_MAX ? UINT32_MAX : ms)) __builtin_trap();
    if (uint64_t(format->data_offset) + format->data_bytes > size) __builtin_trap();
    if (auto recorder = sim::AudioRecorder::create("/dev/null", 0)) {
      recorder->start(1, path, *format, 5, 6, 0);
      recorder->pause(1, 10);
      recorder->resume(1, 20);
      // As long as the file lasts, but no longer than a few seconds of output.
      uint64_t ticks = uint64_t(format->frames()) * 216 / format->rate + 30;
      recorder->finish(ticks < 216 * 4 ? ticks : 216 * 4);
    }
  }
  close(fd);
  return 0;
}
