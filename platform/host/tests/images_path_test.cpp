// Pictures by path: PNG files drawn with their transparency and measured, kept by path, size
// and time; a path of no picture draws nothing and measures 0.
#include <png.h>

#include <filesystem>

#include "screen_fixture.h"

namespace {

using namespace screentest;

std::string png(int w, int h, const std::vector<uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::string out(size, '\0');
  png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
  out.resize(size);
  return out;
}

int picture(const char* path) { return int(reinterpret_cast<intptr_t>(path)); }

class ImagesPath : public ScreenTest {};

// A 3×2 picture: opaque red, see-through, half-transparent blue; then a row of opaque black.
TEST_F(ImagesPath, DrawsWithItsTransparencyAndMeasures) {
  put_file("0:\\ZBin\\img\\a.png", png(3, 2, {255, 0, 0, 255, 9, 9, 9, 0, 0, 0, 255, 128,  //
                                              0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}));
  static const char path[] = "0:\\zbin\\IMG\\a.png";
  EXPECT_EQ(svc_GetImgWidth(picture(path)), 3);
  EXPECT_EQ(svc_GetImgHeight(picture(path)), 2);
  svc_DrawImg(10, 20, picture(path));
  EXPECT_EQ(screen().pixel(10, 20), px(kRed));
  EXPECT_EQ(screen().pixel(11, 20), px(kWhite));
  EXPECT_EQ(screen().pixel(12, 20), sim::rgb565(127, 127, 255));
  EXPECT_EQ(screen().pixel(11, 21), px(kBlack));
  EXPECT_EQ(ink(), (sim::Box{10, 20, 12, 21}));
  // Clipped to the screen at every edge.
  svc_DrawImg(-2, 0, picture(path));
  svc_DrawImg(screen().width() - 1, screen().height() - 1, picture(path));
  EXPECT_EQ(screen().pixel(0, 0), sim::rgb565(127, 127, 255));
  EXPECT_EQ(screen().pixel(screen().width() - 1, screen().height() - 1), px(kRed));
}

TEST_F(ImagesPath, PathsOfNoPictureAreEmpty) {
  put_file("0:\\bad.png", png(2, 2, std::vector<uint8_t>(16, 255)).substr(0, 40));
  put_file("0:\\text.png", "not a picture at all");
  put_file("0:\\big.png", png(1025, 1, std::vector<uint8_t>(1025 * 4, 255)));
  make_folder("0:\\folder.png");
  static const char* const paths[] = {"0:\\missing.png", "0:\\bad.png", "0:\\text.png", "0:\\big.png",
                                      "0:\\folder.png", "9:\\a.png", "0:\\..\\..\\etc\\passwd", ""};
  for (const char* p : paths) {
    EXPECT_EQ(svc_GetImgWidth(picture(p)), 0) << p;
    EXPECT_EQ(svc_GetImgHeight(picture(p)), 0) << p;
    svc_DrawImg(0, 0, picture(p));
  }
  EXPECT_TRUE(ink().empty());
}

// A file that changed (size or time) is read again; one that went away measures 0.
TEST_F(ImagesPath, KeptByPathSizeAndTime) {
  static const char path[] = "4:\\p.png";
  put_file(path, png(1, 1, {0, 0, 0, 255}));
  EXPECT_EQ(svc_GetImgWidth(picture(path)), 1);
  std::string red = png(5, 1, {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255});
  std::string blue = png(5, 1, {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255});
  ASSERT_EQ(red.size(), blue.size());
  put_file(path, red);
  EXPECT_EQ(svc_GetImgWidth(picture(path)), 5);
  auto time = std::filesystem::last_write_time(host_path(path));
  // Same size, another time.
  put_file(path, blue);
  std::filesystem::last_write_time(host_path(path), time + std::chrono::seconds(2));
  svc_DrawImg(0, 0, picture(path));
  EXPECT_EQ(screen().pixel(4, 0), px(kBlue));
  std::filesystem::remove(host_path(path));
  EXPECT_EQ(svc_GetImgWidth(picture(path)), 0);
}

}  // namespace
