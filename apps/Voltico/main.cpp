// Voltico: one of four pictures on the idle screen by the charger's state, and a sound with a
// vibration when the state changes. An idle-screen hook of the message handler only; settings
// read once, never unloads.
#include "frame/idle_hook.h"
#include "settings.h"

#define SAMPLE_PERIOD 100
#define CHARGER_STATES 4  // discharging, intermediate, charging, charged
#define BYTE_MAX 255

static int Icons[CHARGER_STATES];
static int Sounds[CHARGER_STATES];  // 0: silent
static int iCurrIcon;
static int iOldIcon;
static int fChanged;
static int drawn_icon;  // the picture last drawn, whose box the next change erases too
static GBSTMR update_tmr;

const APP_DESC app = {
    .name = "Voltico",
    .canvas = CANVAS_FIXED,
};

static void GetCurrentIcon(GBSTMR*) {
  int state = *RamChargerState();
  // Only the four states have pictures and sounds.
  if (state < CHARGER_STATES && state != iOldIcon) {
    iOldIcon = iCurrIcon = state;
    fChanged = 1;
  }
  GBS_StartTimerProc(&update_tmr, SAMPLE_PERIOD, GetCurrentIcon);
}

static int Max(int a, int b) { return a > b ? a : b; }

// The box of both pictures, the one shown before and the one coming, so no part of a larger
// old picture stays.
static void EraseIcon(void* canvas, int icon) {
  int w = icon ? GetImgWidth(icon) : 0, h = icon ? GetImgHeight(icon) : 0;
  if (drawn_icon) {
    w = Max(w, GetImgWidth(drawn_icon));
    h = Max(h, GetImgHeight(drawn_icon));
  }
  DrawCanvas(canvas, int(cfgX), int(cfgY), int(cfgX) + w, int(cfgY) + h, 1);
}

// The firmware takes the vibration's length as a byte: a longer one is as long as a byte goes.
static int VibraDuration(void) { return cfgVibraDur > BYTE_MAX ? BYTE_MAX : int(cfgVibraDur); }

static int MyIDLECSM_onMessage(CSM_RAM* data, GBS_MSG* msg) {
  int result = old_icsm_onMessage(data, msg);
  void* canvas = IdleCanvas(data);
  if (!canvas) return result;
  int icon = Icons[iCurrIcon];
  if (fChanged) {
    EraseIcon(canvas, icon);
    if (int sound = Sounds[iCurrIcon])
      PlaySoundVibra(uint8_t(sound), uint8_t(cfgVibraFreq), uint8_t(VibraDuration()), uint8_t(cfgVibraIfOff));
    fChanged = 0;
  }
  if (icon) DrawImg(uint8_t(cfgX), uint8_t(cfgY), icon);
  drawn_icon = icon;
  return result;
}

int main(const char*, const char*) {
  InitConfig();
  const unsigned int icons[CHARGER_STATES] = {cfgIconDis, cfgIconInt, cfgIconChr, cfgIconChrd};
  const int sounds[CHARGER_STATES] = {cfgDisSnd, cfgIntSnd, cfgChrSnd, cfgChdSnd};
  for (int i = 0; i < CHARGER_STATES; ++i) {
    Icons[i] = int(icons[i]);
    Sounds[i] = sounds[i];
  }
  InstallIdleHook(MyIDLECSM_onMessage, nullptr);
  GBS_StartTimerProc(&update_tmr, SAMPLE_PERIOD, GetCurrentIcon);
  return 0;
}
