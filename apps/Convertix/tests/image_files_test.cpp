// The frame's picture readers (BMP, PNG, GPF) through ImageLoadFromFile: the records they make,
// the suites' files against an independent decoder, and damaged files, which are no image.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "phone_fixture.h"
#include "picture_support.h"

namespace {

using pictures::record;

// Builds a 16-bit little-endian field, low byte first, so 0x1234 gives the bytes 0x34, 0x12; the
// char conversions drop any bits above 16.
std::string le16(unsigned v) { return {char(v), char(v >> 8)}; }
// Builds a 32-bit field from two 16-bit halves, low half first, so 54 becomes the bytes 0x36, 0,
// 0, 0.
std::string le32(unsigned v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// Describes one BMP file: a 14-byte file header and a 40-byte info header (54 bytes together),
// then `extra`, then `rows`. The defaults give one uncompressed 24-bit pixel, and each test
// changes only the fields its case is about.
struct Bmp {
  int bpp = 24;
  int w = 1;
  int h = 1;
  unsigned compression = 0;
  std::string extra = {};  // between the 54-byte headers and the pixels (masks, a palette)
  std::string rows;      // the pixel data as stored, bottom row first
  int data_offset = -1;  // -1: right behind `extra`

  std::string file() const {
    // With the default -1, three 4-byte masks in `extra` put the pixels at 54 + 12 = 66; an
    // explicit offset is written as given, while the size field below still counts the real bytes.
    unsigned offset = data_offset >= 0 ? unsigned(data_offset) : 54u + unsigned(extra.size());
    std::string f = "BM" + le32(unsigned(54 + extra.size() + rows.size())) + le32(0) + le32(offset);
    // Width and height go through unsigned, so a height of -2 is stored as its two's-complement
    // pattern, as in a top-down file; the plane count is 1.
    f += le32(40) + le32(unsigned(w)) + le32(unsigned(h)) + le16(1) + le16(unsigned(bpp)) + le32(compression);
    // The image-size field is the stored row bytes; 2835 pixels per metre on both axes and no
    // palette counts.
    f += le32(unsigned(rows.size())) + le32(2835) + le32(2835) + le32(0) + le32(0);
    return f + extra + rows;
  }
};

// BMP stores each 24-bit pixel as blue, green, red, so the arguments follow the file's order.
std::string bgr(uint8_t b, uint8_t g, uint8_t r) { return {char(b), char(g), char(r)}; }

// Builds a 32-byte header (the 16-character signature and 16 zero bytes) with width, height and
// format in bytes 20 to 22, each cut to one byte, and appends the pixel stream at byte 32.
std::string gpf(int w, int h, int format, const std::string& stream) {
  std::string f = "GraphicPatchFile" + std::string(16, '\0');
  f[20] = char(w);
  f[21] = char(h);
  f[22] = char(format);
  return f + stream;
}

// Reads the whole file as binary; a file that cannot be opened gives an empty string.
std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Boots the phone before each test and starts the probe program; tests free every image and then
// expect no heap blocks left, which catches leaks in the readers.
class ImageFilesTest : public phonetest::PhoneTest {
 protected:
  void SetUp() override {
    boot();
    // Made after boot(), because the probe's constructor starts the program through the booted
    // phone's controls.
    probe_ = std::make_unique<pictures::ImageProbe>(controls());
  }
  // Loads the bytes as a file; the image, or 0.
  int load(const std::string& bytes, const std::string& path = "0:\\pic") {
    // Every load writes the same default path, so each case replaces the file the previous one
    // left.
    put_file(path, bytes);
    return probe_->load(path);
  }
  // A damaged or refused file leaves nothing behind.
  void expect_no_image(const std::string& bytes, const std::string& what) {
    int img = load(bytes);
    EXPECT_EQ(img, 0) << what;
    // Frees whatever came back, so the block count that follows only shows what the refused load
    // itself kept.
    probe_->free(img);
    EXPECT_EQ(probe_->blocks(), 0u) << what;
  }
  std::unique_ptr<pictures::ImageProbe> probe_;
};

TEST_F(ImageFilesTest, Bmp24BitRowsArePaddedAndBottomUp) {
  Bmp bmp;
  bmp.w = 3;
  bmp.h = 2;
  // Bottom row red, green, blue; top row white, black, (8, 4, 8); padding bytes are not pixels.
  bmp.rows = bgr(0, 0, 255) + bgr(0, 255, 0) + bgr(255, 0, 0) + "\xEE\xEE\xEE" + bgr(255, 255, 255) +
             bgr(0, 0, 0) + bgr(8, 4, 8) + "\xEE\xEE\xEE";
  // Each row is 3 × 3 = 9 bytes, padded to 12, so the reader must skip three bytes per row.
  int img = load(bmp.file());
  ASSERT_NE(img, 0);
  EXPECT_EQ(record(img)->w, 3);
  EXPECT_EQ(record(img)->h, 2);
  EXPECT_EQ(record(img)->bpnum, IMG_RGB565);
  // The record holds rows top first with the padding gone; (8, 4, 8) as blue, green, red gives red
  // 8 >> 3 = 1 << 11, green 4 >> 2 = 1 << 5 and blue 1, which is 0x0821.
  EXPECT_EQ(pictures::pixels565(*record(img)), (std::vector<uint16_t>{0xFFFF, 0x0000, 0x0821, 0xF800, 0x07E0, 0x001F}));
  // The height the frame reports through its own function must agree with the record's.
  EXPECT_EQ(probe_->height(img), 2);
  probe_->free(img);
  EXPECT_EQ(probe_->blocks(), 0u);
}

TEST_F(ImageFilesTest, Bmp16BitPixels) {
  // Each case is a 16-bit BMP and the pixels expected; 0x7FFF in 5-5-5 has 31 in every channel,
  // and green 31 widens to 62, so 0xF800 | 62 << 5 | 0x1F = 0xFFDF.
  struct Case {
    const char* what;
    Bmp bmp;
    std::vector<uint16_t> pixels;
  } cases[] = {
      // Green's lowest bit stays 0.
      {"5-5-5, all bits set", {.bpp = 16, .rows = le16(0x7FFF) + "\xEE\xEE"}, {0xFFDF}},
      {"5-5-5 in bit fields", {.bpp = 16, .compression = 3, .extra = le32(0x7C00) + le32(0x3E0) + le32(0x1F),
                               .rows = le16(0x7C1F) + "\xEE\xEE"}, {0xF81F}},
      {"5-6-5 in bit fields", {.bpp = 16, .compression = 3, .extra = le32(0xF800) + le32(0x7E0) + le32(0x1F),
                               .rows = le16(0xFFFF) + "\xEE\xEE"}, {0xFFDF}},
      // Odd widths pad each row to 4 bytes.
      {"two rows of one pixel", {.bpp = 16, .h = 2, .rows = le16(0x001F) + "\xEE\xEE" + le16(0x7C00) + "\xEE\xEE"},
       {0xF800, 0x001F}},
  };
  // Every image is freed inside the loop, so the block check after it covers all four loads.
  for (const Case& c : cases) {
    int img = load(c.bmp.file());
    ASSERT_NE(img, 0) << c.what;
    EXPECT_EQ(pictures::pixels565(*record(img)), c.pixels) << c.what;
    probe_->free(img);
  }
  EXPECT_EQ(probe_->blocks(), 0u);
}

TEST_F(ImageFilesTest, DamagedOrUnreadBmpIsNoImage) {
  Bmp good;
  good.w = 2;
  good.h = 2;
  // Two rows of 2 × 3 = 6 bytes, each padded to 8, make exactly the 16 bytes a 2 × 2 24-bit file
  // needs.
  good.rows = std::string(16, '\x40');
  // A scratch copy: each case below assigns `good` to it, changes one field and takes its file,
  // all inside one comma expression.
  Bmp b;
  // Each case is the bytes of a file the readers must refuse; "only the header" stops one byte
  // short of the 54 header bytes, and the bit-field case without masks ends six bytes into where
  // the masks belong.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"8 bits per pixel", (b = good, b.bpp = 8, b.extra = std::string(1024, '\0'), b.file())},
      {"32 bits per pixel", (b = good, b.bpp = 32, b.file())},
      {"only the header", good.file().substr(0, 53)},
      {"one pixel byte short", good.file().substr(0, good.file().size() - 1)},
      {"width 0", (b = good, b.w = 0, b.file())},
      {"width 256", (b = good, b.w = 256, b.file())},
      {"top-down (negative height)", (b = good, b.h = -2, b.file())},
      {"pixels beyond the file", (b = good, b.data_offset = 4000, b.file())},
      {"pixels inside the header", (b = good, b.data_offset = 10, b.file())},
      {"run-length compressed", (b = good, b.compression = 1, b.file())},
      {"2-3-1 bit fields", (b = good, b.bpp = 16, b.compression = 3, b.extra = le32(0x30) + le32(0xE) + le32(1), b.file())},
      {"bit fields without masks", (b = good, b.bpp = 16, b.compression = 3, b.file().substr(0, 60))},
  };
  // Every refusal must also leave no heap blocks behind.
  for (const Case& c : cases) expect_no_image(c.bytes, c.what);
}

// The suite's 16- and 24-bit files load with the pixels the conversion gives from PIL's decode;
// the others, and those PIL cannot read either, are refused.
TEST_F(ImageFilesTest, BmpSuiteAgainstAnIndependentDecoder) {
  // Sorted paths keep the failure output in a stable order between runs.
  auto files = pictures::corpus_files(CORPUS_BMP, ".bmp");
  // One decoder run answers for every file; `at` below relies on it having answered for each path.
  auto truth = pictures::decode_independently(files);
  int loaded = 0;
  for (const std::string& file : files) {
    std::string bytes = file_bytes(file);
    // File byte 28 is the low byte of the info header's bits-per-pixel field.
    int bpp = uint8_t(bytes[28]);
    const pictures::Decoded& d = truth.at(file);
    int img = load(bytes);
    // Files the decoder refuses, and depths other than 16 and 24, must come back as no image.
    if (d.refused || (bpp != 16 && bpp != 24)) {
      EXPECT_EQ(img, 0) << file;
    } else if (img) {
      ++loaded;
      std::vector<uint16_t> want;
      // Each RGBA pixel from the decoder is converted the way the reader would, with the depth
      // deciding whether green keeps 5 or 6 bits.
      for (size_t i = 0; i < d.rgba.size(); i += 4) want.push_back(pictures::bmp565_of(&d.rgba[i], bpp));
      EXPECT_EQ(record(img)->w, d.width) << file;
      EXPECT_EQ(pictures::pixels565(*record(img)), want) << file;
    } else {
      ADD_FAILURE() << file << " is not loaded";
    }
    // Freed for every file, loaded or not, so the final block count covers the whole suite.
    probe_->free(img);
  }
  // Exactly seven suite files are expected to load, so a change in the suite or in the readers
  // shows up here.
  EXPECT_EQ(loaded, 7);
  EXPECT_EQ(probe_->blocks(), 0u);
}

// Format 5 from every PNG of the suite, as the independent decoder's pixels convert; the damaged
// files ("x...") are no image.
TEST_F(ImageFilesTest, PngSuiteAgainstAnIndependentDecoder) {
  auto files = pictures::corpus_files(CORPUS_PNG, ".png");
  auto truth = pictures::decode_independently(files);
  std::vector<std::string> wrong;
  for (const std::string& file : files) {
    // The file name without its extension; a leading 'x' marks a damaged suite file.
    std::string name = std::filesystem::path(file).stem().string();
    int img = load(file_bytes(file));
    const pictures::Decoded& d = truth.at(file);
    if (name[0] == 'x') {
      if (img) wrong.push_back(name + ": loaded");
    } else if (!img || d.refused) {
      wrong.push_back(name + ": not loaded");
    } else {
      const IMGHDR& r = *record(img);
      // A format-5 record has one byte per pixel and no padding, so w × h bytes are the whole
      // picture.
      std::vector<uint8_t> want, got(r.bitmap, r.bitmap + r.w * r.h);
      for (size_t i = 0; i < d.rgba.size(); i += 4) want.push_back(pictures::rgb332_of(&d.rgba[i]));
      // Mismatches are collected rather than asserted, so a single expectation lists every failing
      // file.
      if (r.bpnum != IMG_RGB332 || r.w != d.width || r.h != d.height || got != want) wrong.push_back(name + ": pixels");
    }
    probe_->free(img);
  }
  EXPECT_EQ(wrong, std::vector<std::string>{});
  EXPECT_EQ(probe_->blocks(), 0u);
}

TEST_F(ImageFilesTest, PngPixelsInFormat5) {
  // Transparent, pure red, and an opaque colour that would come out as the transparent value.
  std::vector<uint8_t> rgba = {0, 0, 0, 0, 255, 0, 0, 255, 192, 0, 0, 255};
  // Red 192 keeps its top three bits as 0xC0, the value the transparent pixel gets, so the reader
  // must move it to 0xC1; pure red gives 0xE0.
  int img = load(pictures::png_file(3, 1, rgba));
  ASSERT_NE(img, 0);
  EXPECT_EQ(std::vector<uint8_t>(record(img)->bitmap, record(img)->bitmap + 3), (std::vector<uint8_t>{0xC0, 0xE0, 0xC1}));
  probe_->free(img);

  // A valid 2 × 2 opaque white PNG, so the first case below fails only because PNG is turned off.
  std::string png = pictures::png_file(2, 2, std::vector<uint8_t>(16, 255));
  probe_->png_enabled(false);
  expect_no_image(png, "PNG turned off");
  // Turned back on, so the later refusals come from width and truncation alone.
  probe_->png_enabled(true);
  expect_no_image(pictures::png_file(256, 1, std::vector<uint8_t>(1024, 255)), "256 pixels wide");
  expect_no_image(png.substr(0, png.size() / 2), "cut in half");
}

TEST_F(ImageFilesTest, GpfKeepsTheFileFromByte24) {
  // The existing note reads the bytes as runs; the record keeps them unchanged rather than
  // expanding them.
  std::string stream = "\x02\x34\x12\xFE\x78\x56\xBC\x9A";  // 2 x 0x1234, then 0x5678, 0x9ABC
  int img = load(gpf(2, 2, 0x88, stream));
  ASSERT_NE(img, 0);
  const IMGHDR& r = *record(img);
  EXPECT_EQ(r.w, 2);
  EXPECT_EQ(r.h, 2);
  // Format 0x88 in the header becomes the packed 16-bit record format.
  EXPECT_EQ(r.bpnum, IMG_PACKED565);
  // The bitmap is the file from byte 24: bytes 24 to 31 of the header (all zero here), then the
  // stream.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r.bitmap), 8 + stream.size()), std::string(8, '\0') + stream);
  probe_->free(img);
  EXPECT_EQ(probe_->blocks(), 0u);
}

TEST_F(ImageFilesTest, DamagedGpfIsNoImage) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"header cut short", gpf(2, 2, 0x88, "").substr(0, 31)},
      {"format 8", gpf(1, 1, 8, "\x01\x00\xF8")},
      {"width 0", gpf(0, 1, 0x88, "\x01\x00\xF8")},
      {"count 0", gpf(1, 1, 0x88, std::string("\x00\x00\xF8", 3))},
      {"count 127", gpf(127, 1, 0x88, "\x7F\x00\xF8")},
      {"count -127", gpf(127, 1, 0x88, "\x81" + std::string(254, '\x01'))},
      {"a run past the last pixel", gpf(2, 1, 0x88, "\x03\x00\xF8")},
      {"a record cut short", gpf(2, 1, 0x88, "\xFE\x00\xF8\x00")},
      {"fewer pixels than the picture", gpf(2, 2, 0x88, "\x03\x00\xF8")},
  };
  // Each damaged file must give no image and leave no heap blocks.
  for (const Case& c : cases) expect_no_image(c.bytes, c.what);
}

TEST_F(ImageFilesTest, OtherFilesAreNoImage) {
  // Empty and one-byte files are shorter than any header the readers check.
  expect_no_image("", "an empty file");
  expect_no_image("B", "one byte");
  expect_no_image("GIF89a........", "another format");
  // Nothing was ever written at this path, so the load must fail on opening.
  EXPECT_EQ(probe_->load("0:\\missing.png"), 0);
}

}  // namespace
