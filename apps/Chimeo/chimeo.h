// Chimeo: the talking clock. A daemon beneath the idle screen that announces the time once an
// hour and on a held key while the keypad is locked, as a chain of short recordings.
#pragma once

#include "frame/frame.h"
#include "settings.h"

#define MSG_SOUND 359  // the player's message about a sound, (handle << 16) | event

// The announcement (speech.cpp).
extern TTime CurTime;
extern TDate date;
// Starts an announcement of CurTime: MODE_CHIME or MODE_SPOKEN.
void SayTime(int mode);
// The player's message about a sound: the next step of the chain when ours ended.
void OnSoundMessage(int param);
// The vibration pulses stop and the vibrator goes off.
void StopVibra(void);
