// Convertix on PNG files: the GPF bytes it writes, its messages, its output name, that it unloads,
// and the whole PNG suite converted and read back.
#include <firmware/constants.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "files/files.h"
#include "family_fixture.h"
#include "picture_support.h"
#include "screen/screen.h"

namespace {

using Bytes = std::vector<uint8_t>;
using pictures::png_file;

// Each colour is one RGBA quad, the layout png_file takes; kClear's zero alpha makes it the
// transparent pixel.
const uint8_t kClear[4] = {0, 0, 0, 0};
const uint8_t kRed[4] = {255, 0, 0, 255};
const uint8_t kDarkRed[4] = {224, 0, 0, 255};  // 0xE000 as a 16-bit pixel

// Builds n copies of one RGBA quad, such as a single-colour picture of n pixels.
std::vector<uint8_t> repeat(const uint8_t* rgba, int n) {
  std::vector<uint8_t> out;
  for (int i = 0; i < n; ++i) out.insert(out.end(), rgba, rgba + 4);
  return out;
}

// Concatenates the given quads in order, one pixel each, for a row of mixed colours.
std::vector<uint8_t> join(std::initializer_list<const uint8_t*> pixels) {
  std::vector<uint8_t> out;
  for (const uint8_t* p : pixels) out.insert(out.end(), p, p + 4);
  return out;
}

// The expected 32-byte GPF header: the 16-character tag, then zeros, with the width at byte 20,
// the height at byte 21 and 0x88 at byte 22. One byte per side is why a 256-pixel side is refused.
std::string header(int w, int h) {
  std::string out = "GraphicPatchFile";
  out.append(16, '\0');
  out[20] = char(w);
  out[21] = char(h);
  out[22] = char(0x88);
  return out;
}

// Reads a host file whole, with no translation of line ends; a missing file gives an empty string.
std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ConvertixTest : public phonetest::FamilyTest {
 protected:
  // Boots only when no phone is running, so several conversions in one test share one phone, its
  // files and its log.
  void convert(const std::string& path) {
    if (!phone_) boot();
    ASSERT_TRUE(start("Convertix", path.c_str()));
  }
  void convert_png(const std::string& path, const std::string& png) {
    put_file(path, png);
    convert(path);
  }
  bool exists(const std::string& phone_path) const { return std::filesystem::exists(host_path(phone_path)); }
  std::vector<std::string> messages() { return phone().log().with("MSG"); }
};

// The pixel stream after the 32-byte header for pictures made to show each kind of record.
TEST_F(ConvertixTest, WritesTheHeaderAndThePackedPixels) {
  // Red is (i % 32) * 8 and green (i / 32 + 1) * 4, so each 16-bit value is (i % 32) << 11 | (i /
  // 32 + 1) << 5, stored low byte first. For i = 33 that is 0x0840, written as 0x40, 0x08. Red
  // changes at every step, so no two neighbours are equal.
  std::vector<uint8_t> ramp;  // 130 pixels, each differing from the next
  Bytes ramp_stream = {uint8_t(-126)};
  for (int i = 0; i < 130; ++i) {
    uint8_t p[4] = {uint8_t((i % 32) * 8), uint8_t((i / 32 + 1) * 4), 0, 255};
    ramp.insert(ramp.end(), p, p + 4);
    // The expected records: -126 covers pixels 0 to 125, -3 covers 126 to 128, and a run of 1
    // holds the last pixel, 129.
    if (i == 126) ramp_stream.push_back(uint8_t(-3));
    if (i == 129) ramp_stream.push_back(1);
    uint16_t v = uint16_t((i % 32) << 11 | (i / 32 + 1) << 5);
    ramp_stream.push_back(uint8_t(v));
    ramp_stream.push_back(uint8_t(v >> 8));
  }
  struct Case {
    const char* what;
    int w, h;
    std::vector<uint8_t> rgba;
    // In the stream a positive count n is followed by one pixel repeated n times, and a negative
    // count -n by n different pixels. The clear pixel is written as 0xE000, and the opaque
    // (224,0,0) moves to 0xE001 so that it stays visible.
    Bytes stream;
  } cases[] = {
      {"10 x 10 of one colour: one run", 10, 10, repeat(kRed, 100), {100, 0x00, 0xF8}},
      {"200 equal pixels: runs of 126 and 74", 200, 1, repeat(kRed, 200), {126, 0x00, 0xF8, 74, 0x00, 0xF8}},
      {"clear, red, red, (224,0,0): -1, 2, 1", 4, 1, join({kClear, kRed, kRed, kDarkRed}),
       {0xFF, 0x00, 0xE0, 2, 0x00, 0xF8, 1, 0x01, 0xE0}},
      {"a single pixel", 1, 1, repeat(kRed, 1), {1, 0x00, 0xF8}},
      {"130 different pixels: -126, -3, 1", 130, 1, ramp, ramp_stream},
  };
  // One boot for all the cases, so the message check after the loop covers every conversion.
  boot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same input name is used each time, so every case overwrites the previous p.gpf.
    convert_png("0:\\p.png", png_file(c.w, c.h, c.rgba));
    EXPECT_EQ(read_file("0:\\p.gpf"), header(c.w, c.h) + std::string(c.stream.begin(), c.stream.end()));
  }
  // The last case is what remains on disk: 32 + 253 + 7 + 3 = 295 bytes.
  EXPECT_EQ(read_file("0:\\p.gpf").size(), 32u + (1 + 126 * 2) + (1 + 3 * 2) + (1 + 2));
  EXPECT_EQ(messages(), std::vector<std::string>{});
}

TEST_F(ConvertixTest, RefusesWhatItCannotRead) {
  std::string real = png_file(2, 2, repeat(kRed, 4));
  struct Case {
    const char* what;
    std::string bytes;  // empty: no file at all
  } cases[] = {
      {"no such file", ""},
      {"a text file", "hello, this is not a picture"},
      {"three bytes", "\x89PN"},
      {"a PNG cut short", real.substr(0, 40)},
      {"a broken first signature byte", "\x09" + real.substr(1)},
      {"256 pixels wide", png_file(256, 1, repeat(kRed, 256))},
      {"256 pixels tall", png_file(1, 256, repeat(kRed, 256))},
  };
  // A fresh boot and a TearDown for each case, so each log holds only that case's message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boot();
    if (!c.bytes.empty()) put_file("0:\\in.png", c.bytes);
    convert("0:\\in.png");
    EXPECT_EQ(messages(), std::vector<std::string>{"MSG 2 Cant read PNG"});
    EXPECT_FALSE(exists("0:\\in.gpf"));
    EXPECT_TRUE(ended("Convertix"));
    TearDown();
  }
}

TEST_F(ConvertixTest, SaysWhenTheGpfCannotBeWritten) {
  std::string png = png_file(8, 8, repeat(kRed, 64));
  boot();
  phone().files().set_refuse_create(0, true);
  convert_png("0:\\in.png", png);
  EXPECT_EQ(messages(), std::vector<std::string>{"MSG 2 Cant save GPF"});
  EXPECT_FALSE(exists("0:\\in.gpf"));

  // A disk too full for the whole file keeps no part of it.
  boot();
  put_file("0:\\in.png", png);
  // An 8×8 red picture is one run of 64, which makes a 35-byte file (32 + 3). With 34 bytes free
  // it is one byte short.
  phone().files().set_free_space(0, 34);
  convert("0:\\in.png");
  EXPECT_EQ(messages(), std::vector<std::string>{"MSG 2 Cant save GPF"});
  EXPECT_FALSE(exists("0:\\in.gpf"));
  EXPECT_TRUE(ended("Convertix"));
}

TEST_F(ConvertixTest, NamesTheGpfAfterThePng) {
  std::string png = png_file(1, 1, repeat(kRed, 1));
  struct Case {
    std::string in, out;
  } cases[] = {
      {"0:\\Pics\\a.png", "0:\\Pics\\a.gpf"},
      {"0:\\Pics\\a.b.PNG", "0:\\Pics\\a.b.gpf"},
      {"0:\\My.pics\\photo", "0:\\My.pics\\photo.gpf"},
  };
  boot();
  for (const Case& c : cases) {
    // Each case writes its PNG first, since the input names differ.
    convert_png(c.in, png);
    EXPECT_TRUE(exists(c.out)) << c.out;
  }
  EXPECT_EQ(messages(), std::vector<std::string>{});

  // An existing GPF is replaced.
  put_file("0:\\Pics\\a.gpf", std::string(500, 'x'));
  convert("0:\\Pics\\a.png");
  EXPECT_EQ(read_file("0:\\Pics\\a.gpf"), header(1, 1) + std::string("\x01\x00\xF8", 3));

  // A name that would not fit the 256-byte output path is not cut short somewhere else.
  std::string deep = "0:";
  for (int i = 0; i < 5; ++i) deep += "\\" + std::string(50, char('a' + i));
  convert(deep + "\\p.png");
  EXPECT_EQ(messages(), std::vector<std::string>{"MSG 2 Cant save GPF"});
}

// On either family: the GPF written, and the program gone, also when it had no file.
TEST_P(ConvertixTest, UnloadsWhenDone) {
  boot_family();
  convert_png("0:\\a.png", png_file(3, 3, repeat(kRed, 9)));
  // A 3×3 picture in one colour is a single run of 9: 32 + 3 = 35 bytes.
  EXPECT_EQ(file_bytes(host_path("0:\\a.gpf")).size(), 35u);
  EXPECT_TRUE(ended("Convertix"));
  boot_family();
  // Started with no file argument, the program still unloads and says nothing.
  ASSERT_TRUE(PhoneTest::start("Convertix"));
  EXPECT_TRUE(ended("Convertix"));
  EXPECT_EQ(messages(), std::vector<std::string>{});
}

// Runs UnloadsWhenDone once for each phone family.
PHONE_FAMILIES(ConvertixTest);

// Every picture of the suite converts to a GPF that the GPF reader loads and draws as the
// independent decoder's pixels; the damaged ones ("x...") are refused.
TEST_F(ConvertixTest, EverySuitePictureComesBackFromItsGpf) {
  auto files = pictures::corpus_files(CORPUS_PNG, ".png");
  ASSERT_GT(files.size(), 150u);
  auto truth = pictures::decode_independently(files);
  boot();
  pictures::ImageProbe probe(controls());
  const sim::Rgba background{1, 2, 3, 100};
  const uint16_t background565 = sim::rgb565(1, 2, 3);
  std::vector<std::string> wrong;
  size_t refusals = 0;
  for (const std::string& file : files) {
    std::string name = std::filesystem::path(file).stem().string();
    // Damaged suite files have names that begin with 'x'. Each one must leave no GPF and adds one
    // expected "Cant read PNG" message.
    bool damaged = name[0] == 'x';
    std::string png = "0:\\suite\\" + name + ".png", gpf = "0:\\suite\\" + name + ".gpf";
    convert_png(png, file_bytes(file));
    if (damaged) {
      if (exists(gpf)) wrong.push_back(name + ": converted");
      ++refusals;
      continue;
    }
    const pictures::Decoded& d = truth.at(file);
    if (d.refused) {
      wrong.push_back(name + ": the independent decoder refuses it");
      continue;
    }
    // The screen is refilled before each draw, so clear pixels show the background and not the
    // previous picture.
    phone().screen().fill(0, 0, 131, 175, background);
    int img = probe.load(gpf);
    if (!img) {
      wrong.push_back(name + ": no image from the GPF");
      continue;
    }
    probe.draw(img, 0, 0);
    probe.free(img);
    for (int i = 0; i < d.width * d.height; ++i) {
      uint16_t want = pictures::rgb565_of(&d.rgba[size_t(i) * 4]);
      // A pixel that decodes to the clear value must show the background through it.
      if (want == IMG_RGB565_CLEAR) want = background565;
      // Pixel i is checked at x = i % width, y = i / width. Only the first mismatch is recorded
      // for each file.
      if (phone().screen().pixel(i % d.width, i / d.width) != want) {
        wrong.push_back(name + ": pixel " + std::to_string(i));
        break;
      }
    }
  }
  EXPECT_EQ(wrong, std::vector<std::string>{});
  EXPECT_EQ(messages(), std::vector<std::string>(refusals, "MSG 2 Cant read PNG"));
  // Every image loaded through the probe has been freed.
  EXPECT_EQ(probe.blocks(), 0u);

  // A few of them side by side: transparency, an interlaced palette, a transparent colour key and
  // an odd size.
  phone().screen().fill(0, 0, 131, 175, sim::Rgba{200, 200, 200, 100});
  const char* shown[] = {"basn6a08", "basi3p08", "tbrn2c08", "s09n3p02"};
  for (int i = 0; i < 4; ++i) {
    int img = probe.load(std::string("0:\\suite\\") + shown[i] + ".gpf");
    // Lays out a 2×2 grid with corners at (4,4), (44,4), (4,44) and (44,44).
    probe.draw(img, 4 + (i % 2) * 40, 4 + (i / 2) * 40);
    probe.free(img);
  }
  expect_screen("suite_round_trip");
}

}  // namespace
