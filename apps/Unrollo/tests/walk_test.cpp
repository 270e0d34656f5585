// The archive walk: where the output goes, which entries become files, and how damaged or
// hostile archives end.
#include "encoder.h"
#include "names.h"
#include "sample.h"
#include "unrollo_fixture.h"

namespace {

using namespace unrollo_test;
using Names = std::vector<std::string>;

class UnrolloWalk : public UnrolloTest {};

// Each call uses a fresh encoder, and `false` starts a new stream, so these entries never depend
// on one another.
Bytes pack(const std::string& content) {
  rarpack::Encoder encoder;
  return encoder.pack(reinterpret_cast<const uint8_t*>(content.data()), content.size(), false);
}

rarpack::FileBlock packed_text(const std::string& name, const std::string& content) {
  return packed(name, bytes(content), pack(content));
}

TEST_F(UnrolloWalk, WritesEntriesIntoAFolderBesideTheArchive) {
  extract(archive_of({stored("a.txt", "first"), packed_text("d\\b.txt", "second, packed second")}));
  EXPECT_EQ(listing(kFolder), (Names{"a.txt", "d\\", "d\\b.txt"}));
  EXPECT_EQ(out("a.txt"), "first");
  EXPECT_EQ(out("d\\b.txt"), "second, packed second");
}

// The folder name is the whole path up to its last dot, even when that dot sits in a folder name:
// "0:\my.files\pack" yields "0:\my\". An empty name before the dot, or one that would be "." or
// "..", names no folder.
TEST_F(UnrolloWalk, NamesTheFolderAfterTheLastDotOfThePath) {
  struct Case {
    const char* archive;
    const char* folder;  // nullptr: no folder can be named, nothing is written
  };
  const Case cases[] = {
      {"0:\\my.files\\pack", "0:\\my\\"},
      {"0:\\Misc\\pack.tar.rar", "0:\\Misc\\pack.tar\\"},
      {"0:\\Misc\\pack", nullptr},
      {"0:\\Misc\\.rar", nullptr},
      {"0:\\Misc\\Notes\\...rar", nullptr},  // would be the folder "..", one level up
      {"0:\\Misc\\Notes\\..rar", nullptr},   // would be "." itself
  };
  boot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    extract(archive_of({stored("a.txt", "x")}), c.archive);
    if (c.folder) {
      EXPECT_EQ(listing(c.folder), Names{"a.txt"});
    }
  }
  // The archives without a usable folder name left nothing beside them.
  EXPECT_EQ(listing("0:\\Misc\\"), (Names{".rar", "Notes\\", "Notes\\...rar", "Notes\\..rar", "pack", "pack.tar.rar",
                                         "pack.tar\\", "pack.tar\\a.txt"}));
}

// Each input fails as an old-format archive in its own way. The output folder is still created
// before the walk gives up, but nothing is written into it.
TEST_F(UnrolloWalk, AnythingButAnOldFormatArchiveLeavesAnEmptyFolder) {
  const std::string contents[] = {
      "",
      "hello, world",
      "Rar",
      std::string("Rar!\x1A\x07\x01\x00", 8) + std::string(40, '\0'),  // the newer format
      std::string("Rar!\x1A\x07\x00", 7),                                // no archive header
  };
  boot();
  for (const std::string& c : contents) {
    SCOPED_TRACE(testing::PrintToString(c));
    extract(bytes(c));
    // The folder exists, yet the listing below shows it empty.
    EXPECT_TRUE(exists("0:\\Misc\\pack"));
    EXPECT_EQ(listing(kFolder), Names{});
  }
}

// Neither a missing argument nor a missing archive may create the output folder, so drive 0 stays
// empty.
TEST_F(UnrolloWalk, WithoutAnArchiveNothingIsCreated) {
  boot();
  ASSERT_TRUE(start("Unrollo"));
  ASSERT_TRUE(start("Unrollo", "0:\\Misc\\missing.rar"));
  EXPECT_EQ(listing("0:\\"), Names{});
}

// The directory flag and, for a Windows host, attribute 0x10 both mark folder entries that produce
// nothing. For a Unix host the attribute is a mode, so the link is written as a plain file even
// though bit 4 is set.
TEST_F(UnrolloWalk, FolderEntriesCreateNothingAndTheWalkGoesOn) {
  rarpack::FileBlock dos_folder = stored("e", "");
  dos_folder.attr = 0x10;
  rarpack::FileBlock unix_link = stored("link", "target");  // mode 0120777: bit 4 is no folder mark
  unix_link.host_os = rarpack::kHostUnix;
  unix_link.attr = 0xA1FF;
  extract(archive_of({folder("d"), dos_folder, unix_link, stored("z.txt", "z")}));
  EXPECT_EQ(listing(kFolder), (Names{"link", "z.txt"}));
  EXPECT_EQ(out("link"), "target");
}

// Padding makes the packed size equal the unpacked size, yet the entry must still be decoded by
// its method. The version-50 entry yields an empty file, and the walk goes on to the entries after
// it.
TEST_F(UnrolloWalk, EachEntryKindEndsAsItShould) {
  const std::string repeated = std::string(3000, 'a') + "tail";
  rarpack::FileBlock equal_sizes = packed_text("equal.txt", repeated);
  ASSERT_LT(equal_sizes.packed.size(), repeated.size());
  equal_sizes.packed.resize(repeated.size(), 0x5A);  // bytes after the end of the stream
  rarpack::FileBlock unknown = packed_text("v50.txt", "made by a newer archiver");
  unknown.unp_ver = 50;
  rarpack::FileBlock stored29 = stored("s29.bin", std::string("\0\1\2\3", 4));
  stored29.unp_ver = 29;

  extract(archive_of({stored("empty.txt", ""), equal_sizes, unknown, stored29, stored("after.txt", "after")}));
  EXPECT_EQ(listing(kFolder), (Names{"after.txt", "empty.txt", "equal.txt", "s29.bin", "v50.txt"}));
  EXPECT_EQ(out("empty.txt"), "");
  EXPECT_EQ(out("equal.txt"), repeated) << "a packed entry is decoded even when both sizes agree";
  EXPECT_EQ(out("v50.txt"), "");
  EXPECT_EQ(out("s29.bin"), std::string("\0\1\2\3", 4));
  EXPECT_EQ(out("after.txt"), "after");
}

// A block of another type, carrying a name and data like a file block, is written under that name.
TEST_F(UnrolloWalk, OtherBlockKindsAreExtractedUnderTheirNames) {
  rarpack::FileBlock comment = stored("CMT", "a comment");
  comment.type = 0x7A;
  extract(archive_of({comment, stored("a.txt", "a")}));
  EXPECT_EQ(listing(kFolder), (Names{"CMT", "a.txt"}));
  EXPECT_EQ(out("CMT"), "a comment");
}

// Neither the missing end block nor the 31 trailing bytes may be read as another entry; the walk
// stops after a.txt without writing anything else.
TEST_F(UnrolloWalk, TheWalkEndsQuietlyAtAShortOrMissingEndBlock) {
  Bytes no_end = archive_of({stored("a.txt", "a")}, false);
  Bytes short_tail = no_end;
  short_tail.insert(short_tail.end(), 31, 0x74);
  boot();
  for (const Bytes& archive : {no_end, short_tail}) {
    extract(archive);
    EXPECT_EQ(listing(kFolder), Names{"a.txt"});
  }
}

// `+ 20` drops the plain archive start that `archive_of` wrote, so the file block follows the
// longer, commented header. The walk must find the block from that header's own size.
TEST_F(UnrolloWalk, ArchiveCommentsMoveTheFirstBlock) {
  Bytes archive = rarpack::archive_start(0x0002, bytes("an archive comment that lengthens the header"));
  Bytes rest = archive_of({stored("a.txt", "a")});
  archive.insert(archive.end(), rest.begin() + 20, rest.end());
  extract(archive);
  EXPECT_EQ(listing(kFolder), Names{"a.txt"});
}

// A folder already occupies the path a.txt, so creating the file fails. That entry is skipped and
// b.txt is still written.
TEST_F(UnrolloWalk, AFileThatCannotBeCreatedIsSkipped) {
  make_folder("0:\\Misc\\pack\\a.txt");
  extract(archive_of({stored("a.txt", "a"), stored("b.txt", "b")}));
  EXPECT_EQ(listing(kFolder), (Names{"a.txt\\", "b.txt"}));
}

// Parent steps in either separator, leading separators, drive prefixes and the empty name are all
// refused, while dots within or at the start of a plain name are allowed. Drive 4 is checked to
// prove nothing escaped there.
TEST_F(UnrolloWalk, NamesThatLeadOutsideTheFolderAreRefused) {
  const char* refused[] = {"..\\x.txt", "../x.txt", "a\\..\\..\\x.txt", "a/../../x.txt", "..",
                           "\\x.txt",   "/x.txt",   "4:\\x.txt",       "4:x.txt",       ""};
  std::vector<rarpack::FileBlock> blocks;
  for (const char* name : refused) blocks.push_back(stored(name, "bad"));
  blocks.push_back(stored("a..b.txt", "dots inside a name are fine"));
  blocks.push_back(stored("..c", "so are leading ones"));
  extract(archive_of(blocks));
  EXPECT_EQ(listing("0:\\"), (Names{"Misc\\", "Misc\\pack.rar", "Misc\\pack\\", "Misc\\pack\\..c",
                                    "Misc\\pack\\a..b.txt"}));
  EXPECT_EQ(listing("4:\\"), Names{});
}

// Characters outside code page 1251, such as "日本" or "Ω", become '_' in the file name. Names that
// decode to a parent step, a drive or an overlong path are refused like 8-bit ones.
TEST_F(UnrolloWalk, NamesBeyondAsciiComeOutInCodePage1251) {
  struct Case {
    const char* what;
    std::string field;
    uint16_t flags;
    uint8_t host;
    const char* name;  // as the host stores it (UTF-8); nullptr: refused
  };
  const std::string z(1, '\0');
  const uint16_t unicode = rarpack::kFileUnicodeName;
  const uint8_t win = rarpack::kHostWin32, unix = rarpack::kHostUnix;
  const Case cases[] = {
      // The 8-bit name, a zero, the high byte, then flag bytes of four operations each.
      {"single bytes", "xy" + z + "\x04" + z + "cd", unicode, win, "cd"},
      {"low bytes under the high byte", "??" + z + "\x04" + "\x50" + "\x42\x35", unicode, win, "те"},
      {"whole characters", "??" + z + "\x04" + "\xA0" + "\x22\x21" + "\x16\x20", unicode, win, "™_"},
      {"a run from the 8-bit name", "abc.txt" + z + z + "\xC0" + "\x05", unicode, win, "abc.txt"},
      {"a corrected run, then a plain one", "\xF2\xE5\xF1\xF2.txt" + z + "\x04" + "\xF0" + "\x82\x50" + "\x02",
       unicode, win, "тест.txt"},
      {"a surrogate pair is one character", "??.t" + z + z + "\xA0" + "\x35\xD8" + z + "\xDC" + ".t", unicode,
       win, "_.t"},
      {"damaged: a character cut by the field's end", "ab" + z + z + "\x08" + "qr" + "\x41", unicode, win, "qr"},
      {"damaged: a run past the 8-bit name", "ab" + z + z + "\xC0" + "\x05", unicode, win, "ab"},
      {"the archiver's own form", rarpack::unicode_name_field("????1.txt", u"тест1.txt"), unicode, win, "тест1.txt"},
      {"mixed scripts", rarpack::unicode_name_field("a?b?", u"aжbΩ"), unicode, win, "aжb_"},
      {"the flag without a zero: UTF-8", "дом.txt", unicode, win, "дом.txt"},
      {"Unix host: UTF-8", "ёж.txt", 0, unix, "ёж.txt"},
      {"Unix host: UTF-8 beyond the code page", "日本.txt", 0, unix, "__.txt"},
      {"Unix host: not UTF-8, as it stands", "\xEA\xEE\xF2.txt", 0, unix, "кот.txt"},
      {"Windows host: as it stands", "\xEB\xE5\xF1.txt", 0, win, "лес.txt"},
      {"decoded '..'", "????" + z + z + z + "..\\x", unicode, win, nullptr},
      {"decoded drive", "???" + z + z + z + "4:x", unicode, win, nullptr},
      {"too long once decoded", rarpack::unicode_name_field(std::string(300, '?'), std::u16string(300, u'ж')), unicode,
       win, nullptr},
  };
  std::vector<rarpack::FileBlock> blocks;
  Names expected;
  for (const Case& c : cases) {
    // The raw field becomes the name and the case's description becomes the content. Reading each
    // file back therefore shows which entry landed under which decoded name.
    rarpack::FileBlock b = stored(c.field, c.what);
    // The flags are replaced whole, so the Unix cases carry no Unicode-name flag.
    b.flags = c.flags;
    b.host_os = c.host;
    blocks.push_back(b);
    if (c.name) expected.push_back(c.name);
  }
  extract(archive_of(blocks));
  // Expected names are sorted to match `listing`, which sorts.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listing(kFolder), expected);
  for (const Case& c : cases) {
    if (c.name) {
      EXPECT_EQ(out(c.name), c.what);
    }
  }
}

TEST_F(UnrolloWalk, NamesTooLongForThePathAreSkipped) {
  // kFolder is 13 characters, so `longest` has 242. Adding "x" makes 243, and 13 + 243 plus the
  // terminator needs 257 bytes, one more than the buffer holds.
  std::string longest(256 - std::string(kFolder).size() - 1, 'n');  // fills the path buffer exactly
  extract(archive_of({stored(longest + "x", "too long"), stored("b.txt", "b")}));
  EXPECT_EQ(listing(kFolder), Names{"b.txt"});
}

// A header size of zero would leave the walk where it stands, and a packed size of 4 GB - 1 would
// wrap the next offset. Either one must end the walk after a.txt.
TEST_F(UnrolloWalk, HeadersThatDoNotMoveOnEndTheWalk) {
  rarpack::FileBlock zero_size = stored("z.txt", "z");
  zero_size.head_size_override = 0;
  Bytes wrapping = rarpack::file_block(stored("w.txt", "w"));
  wrapping[7] = wrapping[8] = wrapping[9] = wrapping[10] = 0xFF;  // packed size 4 GB - 1
  boot();
  for (const Bytes& bad : {rarpack::file_block(zero_size), wrapping}) {
    Bytes archive = archive_of({stored("a.txt", "a")}, false);
    archive.insert(archive.end(), bad.begin(), bad.end());
    extract(archive);
    EXPECT_EQ(listing(kFolder), Names{"a.txt"});
  }
}

TEST_F(UnrolloWalk, ExtractingAgainReplacesLongerFiles) {
  // The pre-existing file is longer than the new content, so a write that left old bytes past the
  // end would fail the comparison. The first run covers the stored path and the second the packed
  // path.
  put_file("0:\\Misc\\pack\\a.txt", "an older and much longer content");
  extract(archive_of({stored("a.txt", "new"), packed_text("b.txt", "packed")}));
  put_file("0:\\Misc\\pack\\b.txt", "an older and much longer content");
  extract(archive_of({stored("a.txt", "new"), packed_text("b.txt", "packed")}));
  EXPECT_EQ(out("a.txt"), "new");
  EXPECT_EQ(out("b.txt"), "packed");
}

// longer.txt must stop at its 9 data bytes and not read into the next header; shorter.txt stops at
// its 4 declared bytes. Both then disagree with the CRC taken over their full content, hence a
// count of 2.
TEST_F(UnrolloWalk, AStoredEntryCopiesNoMoreThanItsData) {
  rarpack::FileBlock longer = stored("longer.txt", "only this");
  longer.unp_size = 5000;  // damaged, or the first part of a split file
  rarpack::FileBlock shorter = stored("shorter.txt", "this and more");
  shorter.unp_size = 4;
  extract(archive_of({longer, shorter, stored("after.txt", "after")}));
  EXPECT_EQ(out("longer.txt"), "only this") << "nothing of the next header";
  EXPECT_EQ(out("shorter.txt"), "this");
  EXPECT_EQ(out("after.txt"), "after");
  EXPECT_EQ(phone().log().with("MSG"), Names{"MSG 1 CRC errors: 2"}) << "both counted as damaged";
}

// The middle entry is unusable by name: 13 + 250 characters overflow the path, "..\x" leads
// outside the folder, and "blocked" is a folder. It must still be decoded so that c.txt, which
// copies mostly from it, comes out right, and being skipped by name shows no message.
TEST_F(UnrolloWalk, SkippedEntriesOfASolidArchiveStillLeadToTheNextOnes) {
  Bytes first = rarpack::text_like(30000, 11), middle = rarpack::text_like(30000, 12);
  Bytes last(middle.begin(), middle.begin() + 20000);  // mostly copies from the middle entry
  Bytes tail = rarpack::text_like(3000, 13);
  last.insert(last.end(), tail.begin(), tail.end());
  const std::string unusable[] = {std::string(250, 'n'), "..\\x", "blocked"};
  rarpack::ArchiveOptions options;
  options.solid = true;
  boot();
  for (const std::string& name : unusable) {
    SCOPED_TRACE(name.substr(0, 10));
    std::filesystem::remove_all(host_path(kFolder));
    make_folder(std::string(kFolder) + "blocked");  // no file can be made under that name
    std::vector<rarpack::Entry> entries = {{"a.txt", first, false, false}, {name, middle, false, false},
                                           {"c.txt", last, false, false}};
    extract(rarpack::make_archive(entries, options));
    EXPECT_TRUE(out("a.txt") == text(first));
    EXPECT_TRUE(out("c.txt") == text(last));
    EXPECT_EQ(listing(kFolder), (Names{"a.txt", "blocked\\", "c.txt"}));
  }
  EXPECT_EQ(phone().log().with("MSG"), Names{});
}

TEST_F(UnrolloWalk, StoredEntriesNeedNoWindow) {
  Bytes archive = archive_of({stored("a.txt", "a"), packed_text("b.txt", "packed"), stored("c.txt", "c")});
  boot();
  // One allocation succeeds and later ones fail. Stored entries still come out, and only the
  // packed entry, which needs a window, is skipped.
  phone().heap().fail_after(1);  // the input buffer only, neither window size
  extract(archive);
  phone().heap().clear_failures();
  EXPECT_EQ(listing(kFolder), (Names{"a.txt", "c.txt"}));
  EXPECT_EQ(phone().log().with("MSG"), Names{"MSG 1 No memory, skipped: 1"});

  std::filesystem::remove_all(host_path(kFolder));
  // Now the first allocation fails too, so all three entries are skipped. The phone was not
  // rebooted, so the earlier message is still in the log and only the last line is checked.
  phone().heap().fail_next(1);  // not even the input buffer
  extract(archive);
  EXPECT_EQ(listing(kFolder), Names{});
  EXPECT_EQ(phone().log().with("MSG").back(), "MSG 1 No memory, skipped: 3");
}

}  // namespace
