/*
 * Decodes PNG files to 8-bit RGBA and draws them over the screen. PathPictures::get stats the file
 * on each call and decodes only when its size or modification time differs from the kept entry. A
 * failed decode is kept too, so it is tried again only after the file changes.
 */
#include "images/path_pictures.h"

#include <png.h>
#include <sys/stat.h>

namespace sim {

namespace {

bool decode_png(const std::string& host_path, RgbaPicture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, host_path.c_str())) return false;
  // Sides are checked before any pixel buffer is allocated, and the header already read must be
  // released here.
  if (image.width == 0 || image.height == 0 || image.width > PathPictures::kLargestSide ||
      image.height > PathPictures::kLargestSide) {
    png_image_free(&image);
    return false;
  }
  // Setting the format after the header makes finish_read convert any PNG to 4 bytes per pixel, so
  // PNG_IMAGE_SIZE is width × height × 4 and a stride of 0 packs rows tightly.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
  out.width = int(image.width);
  out.height = int(image.height);
  out.rgba = std::move(pixels);
  return true;
}

// Rounded mix: src 255 over dst 0 at alpha 128 gives (32640 + 127) / 255 = 128.
uint8_t blend(uint8_t src, uint8_t dst, uint8_t alpha) { return uint8_t((src * alpha + dst * (255 - alpha) + 127) / 255); }

}  // namespace

const RgbaPicture* PathPictures::get(const std::string& host_path) {
  struct stat st{};
  // A missing or non-regular file drops any kept entry.
  if (stat(host_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    kept_.erase(host_path);
    return nullptr;
  }
  auto it = kept_.find(host_path);
  bool same = it != kept_.end() && it->second.size == uint64_t(st.st_size) &&
              it->second.modified.tv_sec == st.st_mtim.tv_sec && it->second.modified.tv_nsec == st.st_mtim.tv_nsec;
  if (!same) {
    Kept kept{uint64_t(st.st_size), st.st_mtim, false, {}};
    kept.decoded = decode_png(host_path, kept.picture);
    it = kept_.insert_or_assign(host_path, std::move(kept)).first;
  }
  return it->second.decoded ? &it->second.picture : nullptr;
}

void draw_rgba_picture(Screen& screen, const RgbaPicture& picture, int x, int y) {
  x = clamp_coord(x);
  y = clamp_coord(y);
  Box area = Box{x, y, x + picture.width - 1, y + picture.height - 1}.intersect(screen.bounds());
  for (int sy = area.y1; sy <= area.y2; ++sy) {
    int run_start = -1;
    // Runs one column past the edge so that a run reaching it is still closed.
    for (int sx = area.x1; sx <= area.x2 + 1; ++sx) {
      bool opaque = false;
      if (sx <= area.x2) {
        const uint8_t* p = &picture.rgba[(size_t(sy - y) * picture.width + (sx - x)) * 4];
        if (p[3] == 255) {
          screen.plot565(sx, sy, rgb565(p[0], p[1], p[2]));
          opaque = true;
        } else if (p[3] != 0) {
          uint8_t under[3];
          rgb888(screen.pixel(sx, sy), under);
          screen.plot565(sx, sy, rgb565(blend(p[0], under[0], p[3]), blend(p[1], under[1], p[3]), blend(p[2], under[2], p[3])));
        }
      }
      if (opaque && run_start < 0) run_start = sx;
      if (!opaque && run_start >= 0) {
        screen.covered(run_start, sy, sx - 1, sy);
        run_start = -1;
      }
    }
  }
}

}  // namespace sim
