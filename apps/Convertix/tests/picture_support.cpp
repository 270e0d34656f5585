/*
 * Supplies the picture tests with PNG files built by libpng's simplified writer, with each corpus
 * file's pixels as an external Python program decodes them (parsed into Decoded records), with
 * sorted corpus listings, with the readers' RGBA-to-pixel conversions, and with a wrapper around
 * the probe program running on the simulated phone. ImageProbe finds the started program's loaded
 * image once; each call then looks up an exported probe_ function by name and runs it inside
 * phone_.guarded. blocks() counts the heap blocks owned by that image's id, which the tests expect
 * to be zero once everything is freed.
 */
#include "picture_support.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace pictures {

std::string png_file(int w, int h, const std::vector<uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer, libpng only reports the size it needs; a row stride of 0 means rows packed end
  // to end, w × 4 bytes each.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
    throw std::runtime_error("png size");
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
    throw std::runtime_error("png write");
  // The second call sets `size` to the bytes actually written, which can be fewer than the first
  // estimate.
  out.resize(size);
  return out;
}

std::map<std::string, Decoded> decode_independently(const std::vector<std::string>& paths) {
  std::string command = "/usr/bin/python3 " PIXEL_ORACLE;
  // Every path goes to the one decoder run as a separate single-quoted shell argument.
  for (const auto& p : paths) command += " '" + p + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string text;
  char chunk[65536];
  // All output is read before parsing begins, so the lines are parsed from one string.
  for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe.get())) > 0;) text.append(chunk, n);
  std::map<std::string, Decoded> out;
  std::istringstream lines(text);
  // Each line is a path and then either "refused" or width, height and the RGBA bytes as hex;
  // "a.png 1 1 ff000080" gives 1 × 1 with the bytes 255, 0, 0, 128.
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string path, w;
    fields >> path >> w;
    // The entry is created before the "refused" check, so refused files are counted toward the
    // total too.
    Decoded& d = out[path];
    if (w == "refused") {
      d.refused = true;
      continue;
    }
    std::string hex;
    fields >> d.height >> hex;
    d.width = std::stoi(w);
    for (size_t i = 0; i + 1 < hex.size(); i += 2) d.rgba.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  // Fewer entries than paths means the decoder stopped early or printed duplicate paths.
  if (out.size() != paths.size()) throw std::runtime_error("the independent decoder answered for " +
                                                           std::to_string(out.size()) + " files of " +
                                                           std::to_string(paths.size()) + ": " + command);
  return out;
}

std::vector<std::string> corpus_files(const std::string& folder, const std::string& extension) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == extension) out.push_back(entry.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

uint8_t rgb332_of(const uint8_t* p) {
  // The layout is three bits of red, three of green and two of blue; a transparent pixel takes the
  // clear value, and an opaque pixel that lands on it is moved up by one.
  if (p[3] == 0) return IMG_RGB332_CLEAR;
  uint8_t v = uint8_t((p[0] & 0xE0) | ((p[1] >> 3) & 0x1C) | (p[2] >> 6));
  return v == IMG_RGB332_CLEAR ? v + 1 : v;
}

uint16_t rgb565_of(const uint8_t* p) {
  if (p[3] == 0) return IMG_RGB565_CLEAR;
  // For (8, 4, 8) as red, green, blue this gives 1 << 11 | 1 << 5 | 1 = 0x0821.
  uint16_t v = uint16_t((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
  return v == IMG_RGB565_CLEAR ? v + 1 : v;
}

uint16_t bmp565_of(const uint8_t* p, int bits_per_pixel) {
  // 24-bit keeps green's top six bits, while 16-bit keeps five and shifts them left once, so green
  // 255 becomes 63 or 62.
  int green = bits_per_pixel == 24 ? p[1] >> 2 : (p[1] >> 3) << 1;
  return uint16_t((p[0] >> 3) << 11 | green << 5 | (p[2] >> 3));
}

std::vector<uint16_t> pixels565(const IMGHDR& img) {
  std::vector<uint16_t> out(size_t(img.w) * img.h);
  // Copies w × h 16-bit values straight from the bitmap, rows in stored order.
  std::memcpy(out.data(), img.bitmap, out.size() * 2);
  return out;
}

ImageProbe::ImageProbe(sim::Controls& controls) : phone_(controls.phone()) {
  if (!controls.start("ImageProbe")) throw std::runtime_error("ImageProbe does not start");
  // Takes the unreleased image named ImageProbe; if several match, the last one listed wins.
  for (const auto& image : phone_.loader().images())
    if (image->name == "ImageProbe" && !image->released) image_ = image.get();
  if (!image_) throw std::runtime_error("ImageProbe is not loaded");
}

void* ImageProbe::function(const char* name) const {
  // Looked up on every call, so a missing export fails at that call with the name in the message.
  void* f = phone_.loader().symbol(*image_, name);
  if (!f) throw std::runtime_error(std::string("ImageProbe has no ") + name);
  return f;
}

int ImageProbe::load(const std::string& phone_path) {
  int img = 0;
  phone_.guarded([&] { img = phone_.call(reinterpret_cast<int (*)(const char*)>(function("probe_load")), phone_path.c_str()); });
  return img;
}

void ImageProbe::draw(int img, int x, int y) {
  phone_.guarded([&] { phone_.call(reinterpret_cast<void (*)(int, int, int)>(function("probe_draw")), img, x, y); });
}

int ImageProbe::height(int img) {
  // Stays -1 unless the guarded call assigns it.
  int h = -1;
  phone_.guarded([&] { h = phone_.call(reinterpret_cast<int (*)(int)>(function("probe_height")), img); });
  return h;
}

void ImageProbe::free(int img) {
  phone_.guarded([&] { phone_.call(reinterpret_cast<void (*)(int)>(function("probe_free")), img); });
}

IMGHDR* ImageProbe::screenshot() {
  IMGHDR* img = nullptr;
  phone_.guarded([&] { img = phone_.call(reinterpret_cast<IMGHDR* (*)()>(function("probe_screenshot"))); });
  return img;
}

void ImageProbe::png_enabled(bool on) {
  phone_.guarded([&] { phone_.call(reinterpret_cast<void (*)(int)>(function("probe_png_enabled")), on ? 1 : 0); });
}

// Counts only the blocks owned by the probe's image id, which are the blocks its functions
// allocated.
size_t ImageProbe::blocks() const { return phone_.heap().owned_by(image_->id).size(); }

}  // namespace pictures
