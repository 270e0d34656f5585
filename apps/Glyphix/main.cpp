// Glyphix: at long intervals paints a text picked at random from its own collection in a box at
// the top of the screen, over whatever is shown there. A timer program: no CSM, no screen of its
// own, no settings; it stays loaded for good.
#include "frame/frame.h"
#include "texts.h"

#define PERIOD 314400  // ticks between two texts

// The collection with every byte inverted, as the image carries it; restored at the start.
struct TEXT_BLOCK {
  char bytes[TEXT_BLOCK_SIZE];
};

template <unsigned N>
constexpr TEXT_BLOCK Inverted(const char (&text)[N]) {
  static_assert(N <= TEXT_BLOCK_SIZE, "the collection fits the block");
  TEXT_BLOCK block{};
  for (unsigned i = 0; i < TEXT_BLOCK_SIZE; ++i) block.bytes[i] = char(~(i < N ? text[i] : 0));
  return block;
}

constinit static TEXT_BLOCK text_block = Inverted(
#include "texts.inc"
);

static char* lines[MAX_TEXTS + 1];
static int nlines;
static uint32_t seed;
static WSHDR* ws;
static int first_run_done;
static GBSTMR timer;

static void Paint(void) {
  DrawRoundedFrame(0, 0, 131, 75, 0, 0, 0, GetPaletteAdrByColorIndex(1), GetPaletteAdrByColorIndex(0));
  seed = NextSeed(seed);
  if (!nlines || !ws) return;
  wsprintf(ws, "%t", lines[PickText(seed, nlines)]);
  DrawString(ws, 5, 5, 131, 75, 3, 0, GetPaletteAdrByColorIndex(1), GetPaletteAdrByColorIndex(23));
}

// The first run only marks the start, so the first text comes one full period later.
static void TimerProc(GBSTMR*) {
  if (first_run_done)
    Paint();
  else
    first_run_done = 1;
  GBS_StartTimerProc(&timer, PERIOD, TimerProc);
}

int main(const char*, const char*) {
  for (char& c : text_block.bytes) c = char(~c);
  nlines = SplitTexts(text_block.bytes, TEXT_BLOCK_SIZE, lines, MAX_TEXTS);
  ws = AllocWS(256);
  TDate date;
  TTime time;
  GetDateTime(&date, &time);
  seed = time.min | uint32_t(time.sec) << 5;
  TimerProc(&timer);
  return 0;
}
