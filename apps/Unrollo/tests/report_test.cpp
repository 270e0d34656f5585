// What a run tells its user: one message at the end when entries failed their CRC-32, could not
// be decoded for lack of memory or did not fit on the disk; nothing when all came out.
#include "encoder.h"
#include "encoder15.h"
#include "files/files.h"
#include "sample.h"
#include "unrollo_fixture.h"

namespace {

using namespace unrollo_test;
using Names = std::vector<std::string>;
using rarpack::Token;

class UnrolloReport : public UnrolloTest {
 protected:
  // The phone log lines tagged "MSG" are the messages the user sees; tests compare the whole
  // vector, so an empty one means the run said nothing.
  Names messages() { return phone().log().with("MSG"); }
};

// The encoder packs with the given window, and `false` starts a fresh stream; the solid case below
// passes `true` to continue the encoder's previous stream instead.
Bytes pack29(const Bytes& content, uint32_t window = 0x400000) {
  rarpack::EncoderOptions options;
  options.window = window;
  rarpack::Encoder encoder(options);
  return encoder.pack(content.data(), content.size(), false);
}

// This replaces the flags `packed` set, dropping its 4 MB claim, so the header announces the same
// dictionary the stream was packed with.
rarpack::FileBlock packed29(const std::string& name, const Bytes& content, uint32_t window = 0x400000) {
  rarpack::FileBlock b = packed(name, content, pack29(content, window));
  b.flags = rarpack::dictionary_flags(window);
  return b;
}

// Two entries come out whole and the other five fail in five different ways, so the single report
// must count all of them as 5.
TEST_F(UnrolloReport, EntriesThatFailTheirCheckAreCounted) {
  Bytes prose = rarpack::text_like(40000, 21);
  rarpack::FileBlock wrong_crc = stored("wrong-crc.txt", "the header says otherwise");
  // The stored data stays intact; only the header's CRC is off by its lowest bit, so the file is
  // written and still counted.
  wrong_crc.file_crc ^= 1;
  rarpack::FileBlock damaged = packed29("damaged.txt", prose);
  // One bit is flipped mid-stream, so the decoder keeps going and the output matches at the start
  // but not as a whole.
  damaged.packed[damaged.packed.size() / 2] ^= 0x10;
  rarpack::FileBlock ppm = packed("ppm.txt", prose, Bytes{0x80, 0, 0, 0, 0, 0, 0, 0});
  rarpack::FileBlock encrypted = packed29("locked.txt", prose);
  encrypted.flags |= 0x04;
  // Every packed byte is scrambled as well as the flag being set, so the data cannot decode as the
  // plain stream either.
  for (uint8_t& b : encrypted.packed) b ^= 0x5A;
  rarpack::FileBlock newer = packed29("v50.txt", prose);
  newer.unp_ver = 50;

  extract(archive_of({stored("good.txt", "fine"), packed29("good.bin", rarpack::binary_like(30000, 22)), wrong_crc,
                      damaged, ppm, encrypted, newer}));
  EXPECT_EQ(messages(), Names{"MSG 1 CRC errors: 5"});
  EXPECT_EQ(out("wrong-crc.txt"), "the header says otherwise") << "what came out stays";
  std::string got = out("damaged.txt");
  EXPECT_EQ(got.substr(0, 1000), text(prose).substr(0, 1000)) << "most of a damaged text is worth having";
  EXPECT_FALSE(got == text(prose));
}

TEST_F(UnrolloReport, NothingIsSaidWhenEverythingCameOut) {
  Bytes prose = rarpack::text_like(40000, 23);
  rarpack::ArchiveOptions options;
  options.solid = true;
  std::vector<rarpack::Entry> entries = {{"a.txt", prose, false, false}, {"d", {}, true, false},
                                         {"d\\e.txt", {}, false, false}};
  extract(rarpack::make_archive(entries, options));
  EXPECT_TRUE(out("a.txt") == text(prose));
  EXPECT_EQ(messages(), Names{});
}

// One match reaching `reach` back from the end of an entry of `size` bytes: the rest are cheap
// copies of a short stretch, so the reach is all a smaller window gets wrong.
Bytes reaching(uint32_t size, uint32_t reach, Bytes& content) {
  // Trace for size 1100000 and reach 1097999: the loop stops at pos 1099647, the far match copies
  // from byte 1648 inside the 2000 literals, and 96 literal bytes follow. The `+ 300` leaves
  // between 44 and 300 literals after the far match.
  std::vector<Token> tokens;
  for (int i = 0; i < 2000; ++i) tokens.push_back(Token::lit(uint8_t(i * 37 + i / 7)));
  uint32_t pos = 2000;
  while (pos + 257 + 300 < size) {
    tokens.push_back(Token::match(257, 2000));
    pos += 257;
  }
  tokens.push_back(Token::match(257, reach));
  pos += 257;
  for (; pos < size; ++pos) tokens.push_back(Token::lit(uint8_t(pos)));
  rarpack::Encoder encoder;
  Bytes stream = encoder.pack_tokens(tokens, false);
  // The content is taken from the encoder's history, so the size and CRC in the header are exactly
  // what the tokens expand to.
  content = encoder.history();
  return stream;
}

// With 1200000 bytes of heap only the 1 MB window fits. far.bin reaches further back than that,
// and s2.txt continues a stream declared with the 4 MB dictionary, so these two are skipped;
// near.txt and onemeg.bin fit inside 1 MB.
TEST_F(UnrolloReport, EntriesTheSmallWindowCannotHoldAreSkipped) {
  Bytes far_content;
  Bytes far_stream = reaching(1100000, 1097999, far_content);
  rarpack::FileBlock far = packed("far.bin", far_content, far_stream);  // a 4 MB dictionary
  Bytes near_content = rarpack::text_like(900000, 24);
  Bytes big_content = rarpack::binary_like(1500000, 25);
  Bytes solid_content = rarpack::text_like(100000, 26);
  rarpack::Encoder solid_encoder;
  // s1.txt is only the first 50000 bytes, so its own stream fits the small window; s2.txt's
  // stream, passed `true`, continues it.
  Bytes first_stream = solid_encoder.pack(near_content.data(), 50000, false);
  Bytes second_stream = solid_encoder.pack(solid_content.data(), solid_content.size(), true);
  const std::vector<rarpack::FileBlock> blocks = {
      far,
      packed29("near.txt", near_content),                // within the window however large its dictionary
      packed29("onemeg.bin", big_content, 0x100000),      // a dictionary the window holds
      stored("stored.txt", "stored"),
      packed("s1.txt", Bytes(near_content.begin(), near_content.begin() + 50000), first_stream),
      packed("s2.txt", solid_content, second_stream, true),  // continues a stream the window may not hold
  };

  sim::PhoneOptions options;
  options.heap = 1200000;  // the 1 MB window, not the 4 MB one
  boot(options);
  extract(archive_of(blocks));
  EXPECT_EQ(messages(), Names{"MSG 1 No memory, skipped: 2"});
  EXPECT_EQ(listing(kFolder), (Names{"near.txt", "onemeg.bin", "s1.txt", "stored.txt"})) << "no wrong file is left";
  EXPECT_TRUE(out("near.txt") == text(near_content));
  EXPECT_TRUE(out("onemeg.bin") == text(big_content));
  EXPECT_EQ(out("stored.txt"), "stored");

  options.heap = 1000000;  // no window at all
  boot(options);
  // The first run's output is removed so the listing shows only what the window-less run wrote,
  // which is the stored entry alone.
  std::filesystem::remove_all(host_path(kFolder));
  extract(archive_of(blocks));
  EXPECT_EQ(messages(), Names{"MSG 1 No memory, skipped: 5"});
  EXPECT_EQ(listing(kFolder), Names{"stored.txt"});
  EXPECT_EQ(out("stored.txt"), "stored");
}

// The free space set per case takes first.txt's 300000 bytes but runs out inside big.txt's
// million, whichever method packed it.
TEST_F(UnrolloReport, AFullDiskEndsTheRun) {
  Bytes prose = rarpack::text_like(1000000, 27);
  struct Case {
    const char* method;
    rarpack::FileBlock big;
  };
  rarpack::Encoder20Options lz20;
  rarpack::FileBlock packed15 = packed("big.txt", prose, rarpack::pack15(prose.data(), prose.size()));
  packed15.unp_ver = 15;
  rarpack::FileBlock packed20 = packed("big.txt", prose, rarpack::pack20(prose.data(), prose.size(), lz20));
  packed20.unp_ver = 20;
  const Case cases[] = {
      {"stored", stored("big.txt", text(prose))},
      {"RAR 2.9", packed29("big.txt", prose)},
      {"RAR 2.0", packed20},
      {"RAR 1.5", packed15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // Each method gets a fresh phone and an empty folder, so one case's files and free-space
    // setting never carry into the next.
    boot();
    std::filesystem::remove_all(host_path(kFolder));
    // `put_file` and `start` are called apart, rather than through `extract`, so that the
    // free-space limit is set after the archive is placed and before Unrollo runs.
    put_file(kArchive, text(archive_of({stored("first.txt", std::string(300000, 'f')), c.big, stored("last.txt", "l")})));
    phone().files().set_free_space(0, 1000000);
    ASSERT_TRUE(PhoneTest::start("Unrollo", kArchive));
    EXPECT_EQ(messages(), Names{"MSG 1 Disk full! Files written: 1"});
    EXPECT_EQ(listing(kFolder), Names{"first.txt"}) << "the cut file is removed, the walk stops";
  }
}

}  // namespace
