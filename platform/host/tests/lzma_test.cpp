// The LZMA decoder library: property blocks, one-shot decoding of streams without an end
// marker, and the probability tables the caller must provide.
#include <lzma.h>

#include "phone_fixture.h"
#include "svc.h"

namespace {

using phonetest::PhoneTest;

// Raw LZMA, lc 3 lp 0 pb 2, without an end marker, as 7z stores it.
std::string pack(const std::string& data) {
  // Preset 6 gives lc 3, lp 0 and pb 2. The raw encoder writes no header, so the decoder must be
  // given the properties separately.
  lzma_options_lzma options{};
  lzma_lzma_preset(&options, 6);
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  // The output has room for the input plus 1024 bytes, so even data that does not shrink fits the
  // buffer.
  std::string out(data.size() + 1024, '\0');
  size_t pos = 0;
  EXPECT_EQ(lzma_raw_buffer_encode(filters, nullptr, reinterpret_cast<const uint8_t*>(data.data()), data.size(),
                                   reinterpret_cast<uint8_t*>(out.data()), &pos, out.size()),
            LZMA_OK);
  // The encoder has advanced pos to the number of bytes it wrote.
  out.resize(pos);
  return out;
}

TEST(LzmaProps, ReadsTheBlockAndRefusesWhatNoStreamHas) {
  // 0x5D = 93 = (pb*5 + lp)*9 + lc = (2*5 + 0)*9 + 3. The next four bytes are the dictionary size,
  // low byte first.
  const unsigned char usual[5] = {0x5D, 0x00, 0x00, 0x0C, 0x00};
  LZMA_PROPS props{};
  EXPECT_EQ(svc_LZMA_ReadProps(&props, usual, 5), 0);
  EXPECT_EQ(props.lc, 3);
  EXPECT_EQ(props.lp, 0);
  EXPECT_EQ(props.pb, 2);
  EXPECT_EQ(props.dict_size, 0x000C0000u);
  // 1846 + 768 << (lc + lp) = 1846 + 6144 = 7990 entries of 16 bits each, so 15980 bytes.
  EXPECT_EQ(LZMA_PROBS_SIZE(props), 15980);
  // 224 = (4*5 + 4)*9 + 8 is the largest first byte that still parses; 225 is past it.
  const unsigned char highest[5] = {224, 0, 0, 1, 0}, beyond[5] = {225, 0, 0, 1, 0};
  EXPECT_EQ(svc_LZMA_ReadProps(&props, highest, 5), 0);
  EXPECT_EQ(props.pb, 4);
  EXPECT_EQ(svc_LZMA_ReadProps(&props, beyond, 5), 1);
  // Four bytes are too few for a property block.
  EXPECT_EQ(svc_LZMA_ReadProps(&props, usual, 4), 1);
}

class Lzma : public PhoneTest {
 protected:
  void SetUp() override {
    boot();
    // The dictionary here is 0x00800000 bytes.
    const unsigned char props[5] = {0x5D, 0x00, 0x00, 0x80, 0x00};
    ASSERT_EQ(svc_LZMA_ReadProps(&state_.props, props, 5), 0);
  }
  void TearDown() override {
    // The test's tables are freed before the base fixture's teardown runs.
    svc_mfree(state_.probs);
    PhoneTest::TearDown();
  }
  // Returns 0 on success and 1 on failure; in_done and out_done receive the bytes consumed and
  // produced.
  int decode(const std::string& in, std::string& out, int* in_done, int* out_done) {
    return svc_LZMA_Decode(&state_, reinterpret_cast<const unsigned char*>(in.data()), int(in.size()), in_done,
                           reinterpret_cast<unsigned char*>(out.data()), int(out.size()), out_done);
  }
  LZMA_STATE state_{};
};

TEST_F(Lzma, DecodesAStreamOfKnownSizeAndRefusesATruncatedOne) {
  // The caller provides the tables at the size the properties require.
  state_.probs = static_cast<uint16_t*>(svc_malloc(LZMA_PROBS_SIZE(state_.props)));
  std::string text;
  // 500 lines such as "word 919" for i = 1; the numbers repeat, so the text compresses.
  for (int i = 0; i < 500; ++i) text += "word " + std::to_string(i * 7919 % 1000) + "\n";
  std::string packed = pack(text), out(text.size(), '\0');
  int in_done = 0, out_done = 0;
  // The stream has no end marker, so the output buffer's size tells the decoder where to stop.
  EXPECT_EQ(decode(packed, out, &in_done, &out_done), 0);
  EXPECT_EQ(out, text);
  EXPECT_EQ(in_done, int(packed.size()));
  EXPECT_EQ(out_done, int(text.size()));

  // With only half the input, decoding fails before filling the output.
  EXPECT_EQ(decode(packed.substr(0, packed.size() / 2), out, &in_done, &out_done), 1);
  EXPECT_LT(out_done, int(text.size()));
  std::string longer(text.size() + 1, '\0');
  EXPECT_EQ(decode(packed, longer, &in_done, &out_done), 1) << "the stream ends before the asked size";
}

TEST_F(Lzma, FaultsWithoutProbabilityTablesOfTheirSize) {
  expect_clean_ = false;
  std::string packed = pack("abc"), out(3, '\0');
  int in_done, out_done;
  EXPECT_FALSE(phone().guarded([&] { decode(packed, out, &in_done, &out_done); }));
  // Two bytes short is one table entry fewer than needed.
  state_.probs = static_cast<uint16_t*>(svc_malloc(LZMA_PROBS_SIZE(state_.props) - 2));
  EXPECT_FALSE(phone().guarded([&] { decode(packed, out, &in_done, &out_done); }));
  // A null table pointer and the short table each faulted once.
  EXPECT_EQ(phone().faults().size(), 2u);
}

}  // namespace
