// The LZMA decoder library.
#pragma once

#include "layout.h"

// What the 5-byte property block of an LZMA stream says.
struct LZMA_PROPS {
  uint8_t lc;  // literal-context bits
  uint8_t lp;  // literal-position bits
  uint8_t pb;  // position bits
  uint8_t unk3;
  uint32_t dict_size;
};
FW_LAYOUT(LZMA_PROPS, 8);
FW_OFFSET(LZMA_PROPS, pb, 2);
FW_OFFSET(LZMA_PROPS, dict_size, 4);

#define LZMA_PROPS_SIZE 5
// Bytes of probability tables the decoder needs, allocated by the caller.
#define LZMA_PROBS_SIZE(props) (2 * (1846 + (768 << ((props).lc + (props).lp))))

// Decoder state: the properties and the caller's probability tables.
struct LZMA_STATE {
  LZMA_PROPS props;
  uint16_t* probs;
};
FW_LAYOUT(LZMA_STATE, 12);
FW_OFFSET(LZMA_STATE, probs, 8);
