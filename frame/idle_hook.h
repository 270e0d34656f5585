// The idle-screen hook: a program puts its own message (and close) handler into a copy of the
// idle CSM's descriptor and points the idle CSM at the copy. Every message for the idle screen
// then passes through the program, which lets the previous handler run and paints its indicator
// over the idle screen. Hooks chain: each copy holds the handlers of the hook installed before.
// The copy is in the phone family's layout, as the idle CSM's own descriptor is; the program's
// handler gets messages in that layout too (read them through family.h) and passes the same
// record on.
#pragma once

#include "frame.h"

extern FAMILY_CSM_DESC icsmd;
extern const CSM_DESC* oldicsmd;  // the idle CSM's descriptor before the patch
extern int (*old_icsm_onMessage)(CSM_RAM*, GBS_MSG*);
extern void (*old_icsm_onClose)(CSM_RAM*);
extern GBSTMR mytmr;

// Patches the idle CSM. onclose may be null: the program then stays until the phone is off.
void InstallIdleHook(int (*onmessage)(CSM_RAM*, GBS_MSG*), void (*onclose)(CSM_RAM*));

// 1 while the idle CSM points at this program's copy: no hook installed later holds its handlers.
int IdleHookOnTop(void);
// Points the idle CSM back at the descriptor it had before the patch, for a program that leaves
// while the phone runs on; only when IdleHookOnTop.
void RemoveIdleHook(void);

// Puts the previous message handler back into the copy: the idle CSM's messages no longer pass
// through the program, while a hook installed later that kept this program's handler as its own
// previous one may still call it.
void BypassIdleHook(void);

// The refresh loop: after `first` ticks, and then every period, `msg` is sent to the interface
// task. A period below 1 tick counts as 1, so that a zero from a settings file cannot spin.
void StartIdleRefresh(int msg, int first, int period);
// The period for the next rounds.
void SetIdleRefreshPeriod(int period);
void StopIdleRefresh(void);

// The idle screen's canvas when the idle screen is what the user sees, else null.
void* IdleCanvas(CSM_RAM* idle);

// The last step of the program's close handler: the idle CSM's previous close handler runs, then
// the firmware releases the image. Nothing of the image runs after it.
void LeaveIdleHook(CSM_RAM* idle);
