// Numbers the firmware and the programs agree on.
#pragma once

// The interface task: address of GBS_SendMessage for everything the programs post.
#define MMI_CEPID 0x4209

// Message ids.
#define MSG_INCOMING_CALL 111  // a call comes in: the phone's call screen is on top
#define MSG_GUI_DESTROYED 152
#define KEY_DOWN 403
#define KEY_UP 404
#define LONG_PRESS 405
#define MSG_KEY99 439  // key 99 reports itself with this instead: parameter 1 held, 2 released
#define MSG_RECONFIGURE_REQ 1009
#define MSG_IPC 1010
// The radio's messages to every CSM. A call is connected: parameter 1, first data word 0.
#define MSG_CALL_CONNECTED 11
#define MSG_CALL_ENDED 13
// USSD: the network's answer to a request, and a notice it sends of its own; the parameter
// points at a USSD_TEXT.
#define MSG_USSD_ANSWER 66
#define MSG_USSD_NOTICE 69

// Key codes (the low byte of a key message's parameter); digits, '*' and '#' are their characters.
#define LEFT_SOFT 1
#define RIGHT_SOFT 4
#define GREEN_BUTTON 11
#define RED_BUTTON 12
#define VOL_UP_BUTTON 13
#define VOL_DOWN_BUTTON 14
#define ENTER_BUTTON 26
#define UP_BUTTON 59
#define DOWN_BUTTON 60
#define LEFT_BUTTON 61
#define RIGHT_BUTTON 62
#define KEY_99 99  // a side key reported by message 439, never by key messages

// Keyboard hook results.
#define KEYHOOK_NEXT 0         // pass the key on
#define KEYHOOK_NEXT_NOT2GUI 1 // later hooks see it, the screen does not
#define KEYHOOK_BREAK 2        // swallow the key

// fopen flags (the old C runtimes' bits) and permissions.
#define A_ReadOnly 0
#define A_WriteOnly 1
#define A_ReadWrite 2
#define A_Append 8
#define A_Create 0x100
#define A_Truncate 0x200
#define A_Exclusive 0x400
#define A_BIN 0x8000
#define P_READ 0x80
#define P_WRITE 0x100

// Text attributes of DrawString.
#define TEXT_ALIGNLEFT 1
#define TEXT_ALIGNMIDDLE 2
#define TEXT_ALIGNRIGHT 4
#define TEXT_UNDERLINE 8
#define TEXT_INVERT 16
#define TEXT_OUTLINE 32
#define TEXT_PASSWORD 64
#define TEXT_INVERT2 256

// Ticks of the firmware's timers.
#define TICKS_PER_SECOND 216

// Sound: the kind word of a SoundPlayLength query, and the events in the low 16 bits of a
// player's message (the handle is in the high 16).
#define SOUND_LENGTH_KIND 0x2000
#define SOUND_EVENT_STOPPED 5
#define SOUND_EVENT_ENDED 7
#define MEDIA_PLAYER_PLAYING 2  // first byte of RamMediaPlayerState's text
