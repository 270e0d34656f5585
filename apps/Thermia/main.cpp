// Thermia: the battery's temperature on the idle screen as one of a run of consecutive pictures
// (a thermometer scale). An idle-screen hook of the message handler only; settings read once,
// never unloads.
#include "frame/idle_hook.h"
#include "settings.h"

#define SAMPLE_PERIOD 100
#define KELVIN_OFFSET 2730  // tenths of a kelvin at 0 degrees Celsius
#define STEP 16             // tenths of a degree per picture ("distance*10" is not read)

static int iCurrIcon;
static int iOldIcon;
static int fChanged;

const APP_DESC app = {
    .name = "Thermia",
    .canvas = CANVAS_FIXED,
};

// Below the range the last picture, above it the one before; a cold reading is below the range
// (compared signed). The index never leaves the run, however few pictures cover the range.
static int IconIndex(int tenths) {
  int n = int(cfgIconn);
  int index;
  if (tenths < int(cfgtmin))
    index = n - 1;
  else if (tenths > int(cfgtmax))
    index = n - 2;
  else
    index = (tenths - int(cfgtmin)) / STEP;
  if (index > n - 1) index = n - 1;
  return index < 0 ? 0 : index;
}

static void GetCurrentIcon(GBSTMR*) {
  if (IsUnlocked()) {
    int t = GetAkku(1, 3) - KELVIN_OFFSET;  // tenths of a degree Celsius
    int index = IconIndex(t);
    if (index != iOldIcon) {
      iOldIcon = iCurrIcon = index;
      fChanged = 1;
    }
  }
  GBS_StartTimerProc(&mytmr, SAMPLE_PERIOD, GetCurrentIcon);
}

static int MyIDLECSM_onMessage(CSM_RAM* data, GBS_MSG* msg) {
  int result = old_icsm_onMessage(data, msg);
  if (!IsUnlocked() || !cfgIconn) return result;
  void* canvas = IdleCanvas(data);
  if (!canvas) return result;
  int icon = int(cfgIcon1) + iCurrIcon;
  if (fChanged) {
    if (icon) DrawCanvas(canvas, int(cfgX), int(cfgY), int(cfgX) + GetImgWidth(icon), int(cfgY) + GetImgHeight(icon), 1);
    fChanged = 0;
  }
  if (icon) DrawImg(int(cfgX), int(cfgY), icon);
  return result;
}

int main(const char*, const char*) {
  InitConfig();
  InstallIdleHook(MyIDLECSM_onMessage, nullptr);
  GBS_StartTimerProc(&mytmr, SAMPLE_PERIOD, GetCurrentIcon);
  return 0;
}
