// The theme on the built-in drives against an outside decoder: each GPF file, read by the frame's
// reader, holds the pixels PIL reads from the PNG theme.py draws, converted as Convertix does.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "images/image_records.h"
#include "picture_support.h"
#include "quickfan_fixture.h"

namespace quickfan {
namespace {

namespace fs = std::filesystem;

TEST_F(QuickfanTest, ThemeFilesHoldThePixelsPILReadsFromTheDrawings) {
  fs::path pngs = fs::path(host_path("0:\\drawn"));
  std::string command = "/usr/bin/python3 " THEME_SCRIPT " '" + pngs.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<std::string> files = pictures::corpus_files(pngs.string(), ".png");
  ASSERT_FALSE(files.empty());
  auto decoded = pictures::decode_independently(files);

  default_menu();
  boot();
  pictures::ImageProbe probe(controls());
  for (const std::string& png : files) {
    std::string name = fs::path(png).stem().string();
    const pictures::Decoded& d = decoded.at(png);
    ASSERT_FALSE(d.refused) << name;
    int img = probe.load(std::string(kMenuFolder) + "data\\images\\" + name + ".gpf");
    ASSERT_NE(img, 0) << name;
    const IMGHDR* hdr = pictures::record(img);
    ASSERT_EQ(hdr->bpnum, IMG_PACKED565) << name;
    ASSERT_EQ(hdr->w, d.width) << name;
    ASSERT_EQ(hdr->h, d.height) << name;
    sim::Picture picture = sim::picture_of(*hdr);
    std::vector<uint16_t> expected;
    for (size_t i = 0; i < d.rgba.size(); i += 4) expected.push_back(pictures::rgb565_of(&d.rgba[i]));
    EXPECT_EQ(picture.pixels, expected) << name;
    probe.free(img);
  }
}

}  // namespace
}  // namespace quickfan
