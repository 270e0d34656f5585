// The radio: the SIM's identity and the texts the network sends.
#pragma once

#include "layout.h"

// The SIM's IMSI as the firmware keeps it (RAM_IMSI): EF_IMSI of 3GPP TS 31.102, a length byte
// (8), then the digits two a byte, low nibble first; the first byte's low nibble is the parity
// and type (9: an odd count of digits, 1: even), so the first digit is its high nibble. An even
// count leaves the last high nibble 0xF. Without a SIM every byte is 0xFF.
#define IMSI_SIZE 9

// What the parameter of a USSD message points at (MSG_USSD_ANSWER, MSG_USSD_NOTICE): the text as
// the network packed it, in the coding of 3GPP TS 23.038 section 5 (UnpackUSSDText reads it).
struct USSD_TEXT {
  uint8_t unk0[9];
  uint8_t dcs;     // data coding
  uint8_t length;  // bytes of `data` used
  uint8_t unk11;
  uint8_t data[244];
};
FW_LAYOUT(USSD_TEXT, 256);
FW_OFFSET(USSD_TEXT, dcs, 9);
FW_OFFSET(USSD_TEXT, length, 10);
FW_OFFSET(USSD_TEXT, data, 12);
