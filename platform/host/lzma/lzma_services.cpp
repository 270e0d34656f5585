// The firmware's LZMA decoder library, over liblzma: one-shot decoding of a raw LZMA stream of
// known unpacked size into the caller's buffer.
//
// LZMA_ReadProps: 0 when the 5-byte property block is read; 1 when it is shorter than 5 bytes
// or its first byte is above 224 (no lc/lp/pb combination has such a value).
// LZMA_Decode: the caller allocates the probability tables (LZMA_PROBS_SIZE of its properties)
// and puts them in the state; the output is decoded into out, exactly out_size bytes. 0 when
// all out_size bytes came out of the input; 1 when the input is damaged or ends too early.
// *in_done and *out_done tell how far the decoder got either way.
#include <lzma.h>

#include <algorithm>

#include "phone.h"
#include "svc.h"

using sim::Phone;

namespace {

// 7z and similar containers store the stream without an end marker; liblzma reads such a stream
// only when told the unpacked size (the "LZMA1EXT" form). One that has the marker is fine too.
bool decode(const LZMA_PROPS& props, const uint8_t* in, size_t in_size, size_t* in_done, uint8_t* out,
            size_t out_size, size_t* out_done) {
  lzma_options_lzma options{};
  options.lc = props.lc;
  options.lp = props.lp;
  options.pb = props.pb;
  // The output buffer holds the whole stream, so no match reaches further back than its size.
  options.dict_size = std::max<uint32_t>(uint32_t(out_size), LZMA_DICT_SIZE_MIN);
  options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
  options.ext_size_low = uint32_t(out_size);
  options.ext_size_high = 0;
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  lzma_ret ret = lzma_raw_buffer_decode(filters, nullptr, in, in_done, in_size, out, out_done, out_size);
  return ret == LZMA_OK && *out_done == out_size;
}

}  // namespace

extern "C" {

int svc_LZMA_ReadProps(LZMA_PROPS* props, const unsigned char* data, int size) {
  if (!props || !data) Phone::current().fault("LZMA_ReadProps without a record or a property block");
  if (size < LZMA_PROPS_SIZE || data[0] >= 9 * 5 * 5) return 1;
  *props = LZMA_PROPS{};
  props->lc = uint8_t(data[0] % 9);
  props->lp = uint8_t(data[0] / 9 % 5);
  props->pb = uint8_t(data[0] / 45);
  props->dict_size = uint32_t(data[1]) | uint32_t(data[2]) << 8 | uint32_t(data[3]) << 16 | uint32_t(data[4]) << 24;
  return 0;
}

int svc_LZMA_Decode(LZMA_STATE* state, const unsigned char* in, int in_size, int* in_done, unsigned char* out,
                    int out_size, int* out_done) {
  Phone& phone = Phone::current();
  if (!state || !in_done || !out_done) phone.fault("LZMA_Decode without a state or the counts");
  if (in_size < 0 || out_size < 0 || (in_size && !in) || (out_size && !out))
    phone.fault("LZMA_Decode with a bad buffer");
  const LZMA_PROPS& props = state->props;
  if (props.lc > 8 || props.lp > 4 || props.pb > 4) phone.fault("LZMA_Decode with properties not read");
  // The firmware's decoder works in the caller's tables; one too small would be overrun there.
  const sim::HeapBlock* probs = phone.heap().find(state->probs);
  if (!probs || probs->size < size_t(LZMA_PROBS_SIZE(props)))
    phone.fault("LZMA_Decode without probability tables of " + std::to_string(LZMA_PROBS_SIZE(props)) + " bytes");
  size_t in_pos = 0, out_pos = 0;
  bool ok = decode(props, in, size_t(in_size), &in_pos, out, size_t(out_size), &out_pos);
  *in_done = int(in_pos);
  *out_done = int(out_pos);
  return ok ? 0 : 1;
}

}  // extern "C"
