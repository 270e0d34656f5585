// The PNG decoding services as a program uses them: the 1.2 version text, allocation through the
// program's functions, interlaced files read row by row, and errors that return to the program's
// setjmp (or fault the program that set none).
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "phone_fixture.h"
#include "svc.h"

namespace {

// An 8-bit RGBA PNG, interlaced or not.
std::string png_rgba(int w, int h, bool interlaced, const std::vector<uint8_t>& rgba) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out, [](png_structp p, png_bytep data, size_t n) { static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n); },
      nullptr);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_bytep> rows;
  for (int y = 0; y < h; ++y) rows.push_back(const_cast<png_bytep>(&rgba[size_t(y) * w * 4]));
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<uint8_t> pattern(int w, int h) {
  std::vector<uint8_t> out;
  for (int i = 0; i < w * h; ++i)
    for (int c = 0; c < 4; ++c) out.push_back(uint8_t(i * 37 + c * 91));
  return out;
}

// The program's side: functions it hands to the decoder, and one decode as the frame writes it.
int allocations, releases;
std::vector<std::string> errors;
void* counting_malloc(PNG_STRUCT*, uint32_t size) {
  void* p = svc_malloc(size);
  allocations += p != nullptr;
  return p;
}
void counting_free(PNG_STRUCT*, void* p) {
  ++releases;
  svc_mfree(p);
}
void note_error(PNG_STRUCT*, const char* msg) { errors.push_back(msg); }

struct Source {
  std::string bytes;
  size_t pos = 0;
  int reads = 0;
};

// Zeros past the end, as the frame's reader gives.
void read_source(PNG_STRUCT* png, unsigned char* data, size_t len) {
  auto* s = static_cast<Source*>(svc_png_get_io_ptr(png));
  ++s->reads;
  size_t n = std::min(len, s->bytes.size() - s->pos);
  std::memcpy(data, s->bytes.data() + s->pos, n);
  std::memset(data + n, 0, len - n);
  s->pos += n;
}

struct Decode {
  Source source;
  bool use_setjmp = true;
  bool own_functions = true;
  int extra_rows = 0;
  PNG_STRUCT* png = nullptr;
  PNG_INFO* info = nullptr;
  png_uint_32 w = 0, h = 0;
  std::vector<uint8_t> rgba;
  bool jumped = false;
  bool done = false;
};

// Never inlined: what a longjmp leaves stale stays in this frame, and the state lives in *d.
__attribute__((noinline)) void decode_into(Decode* d) {
  d->png = svc_png_create_read_struct_2("1.2.5", nullptr, note_error, nullptr, nullptr,
                                        d->own_functions ? counting_malloc : nullptr,
                                        d->own_functions ? counting_free : nullptr);
  if (!d->png) return;
  d->info = svc_png_create_info_struct(d->png);
  if (!d->info) return;
  if (d->use_setjmp && setjmp(*reinterpret_cast<std::jmp_buf*>(d->png->jmpbuf))) {
    d->jumped = true;
    return;
  }
  svc_png_set_read_fn(d->png, &d->source, read_source);
  svc_png_read_info(d->png, d->info);
  svc_png_get_IHDR(d->png, d->info, &d->w, &d->h, nullptr, nullptr, nullptr, nullptr, nullptr);
  svc_png_read_update_info(d->png, d->info);
  d->rgba.resize(size_t(d->w) * d->h * 4);
  for (png_uint_32 y = 0; y < d->h + png_uint_32(d->extra_rows); ++y)
    svc_png_read_row(d->png, &d->rgba[std::min(y, d->h - 1) * d->w * 4], nullptr);
  svc_png_read_end(d->png, nullptr);
  d->done = true;
}

class ImagesPng : public phonetest::PhoneTest {
 protected:
  void SetUp() override {
    boot();
    allocations = releases = 0;
    errors.clear();
    baseline_ = phone().heap().used();
  }
  // Runs the decode and destroys the decoder; false when the decode faulted.
  bool run(Decode& d) {
    bool clean = phone().guarded([&] { decode_into(&d); });
    phone().guarded([&] { svc_png_destroy_read_struct(&d.png, &d.info, nullptr); });
    EXPECT_EQ(d.png, nullptr);
    EXPECT_EQ(allocations, releases);
    EXPECT_EQ(phone().heap().used(), baseline_);
    return clean;
  }
  size_t baseline_ = 0;
};

TEST_F(ImagesPng, TakesTheVersionTextsOfThe12Series) {
  struct Case {
    const char* version;
    bool taken;
  } cases[] = {{"1.2.5", true}, {"1.2", true}, {"1.2.37", true}, {"1.0.6", false},
               {"1.6.39", false}, {"1.20", false}, {"", false}, {nullptr, false}};
  for (const Case& c : cases) {
    PNG_STRUCT* png = svc_png_create_read_struct_2(c.version, nullptr, nullptr, nullptr, nullptr, counting_malloc, counting_free);
    EXPECT_EQ(png != nullptr, c.taken) << (c.version ? c.version : "null");
    svc_png_destroy_read_struct(&png, nullptr, nullptr);
  }
  EXPECT_EQ(allocations, releases);
  EXPECT_EQ(phone().heap().used(), baseline_);
}

TEST_F(ImagesPng, AllocatesThroughTheProgramsFunctions) {
  Decode d;
  d.source.bytes = png_rgba(16, 16, false, pattern(16, 16));
  EXPECT_TRUE(run(d));
  EXPECT_TRUE(d.done);
  EXPECT_EQ(d.rgba, pattern(16, 16));
  EXPECT_GT(allocations, 2);

  // Without functions the blocks come from the phone's heap, and go back to it.
  Decode phone_heap;
  phone_heap.own_functions = false;
  phone_heap.source.bytes = d.source.bytes;
  allocations = releases = 0;
  EXPECT_TRUE(run(phone_heap));
  EXPECT_TRUE(phone_heap.done);
  EXPECT_EQ(allocations, 0);
}

// Programs read each row once: an interlaced file gives its rows in order all the same.
TEST_F(ImagesPng, InterlacedRowsComeInOrder) {
  for (auto [w, h] : {std::pair{13, 11}, {1, 1}, {3, 9}}) {
    Decode d;
    d.source.bytes = png_rgba(w, h, true, pattern(w, h));
    EXPECT_TRUE(run(d));
    EXPECT_TRUE(d.done);
    EXPECT_EQ(d.rgba, pattern(w, h)) << w << " x " << h;
  }
}

TEST_F(ImagesPng, ErrorsReturnToTheProgramsSetjmp) {
  std::string png = png_rgba(16, 16, false, pattern(16, 16));
  Decode cut;
  cut.source.bytes = png.substr(0, png.size() / 2);
  EXPECT_TRUE(run(cut));
  EXPECT_TRUE(cut.jumped);
  EXPECT_FALSE(errors.empty());  // the program's error function heard of it first

  Decode one_row_more;
  one_row_more.source.bytes = png_rgba(5, 5, true, pattern(5, 5));
  one_row_more.extra_rows = 1;
  errors.clear();
  EXPECT_TRUE(run(one_row_more));
  EXPECT_TRUE(one_row_more.jumped);
  EXPECT_EQ(errors, std::vector<std::string>{"Too many rows read"});
}

// A cut-off file whose last chunk claims nearly 2 GiB: the decode ends at that chunk instead of
// reading zeros through all of it.
TEST_F(ImagesPng, AChunkTooLongEndsTheDecode) {
  std::string png = png_rgba(4, 4, false, pattern(4, 4));
  Decode d;
  d.source.bytes = png.substr(0, 33) + std::string("\x7F\xFF\xFF\xF0" "ekij", 8);
  EXPECT_TRUE(run(d));
  EXPECT_TRUE(d.jumped);
  EXPECT_EQ(errors, std::vector<std::string>{"ekij: chunk data is too large"});
  EXPECT_LT(d.source.reads, 20);
}

// Every allocation failing in turn: each decode ends (created or not, jumped or done) and leaves
// nothing behind.
TEST_F(ImagesPng, RunsOutOfMemoryAtEveryStep) {
  std::string png = png_rgba(9, 7, true, pattern(9, 7));
  for (int ok = 0;; ++ok) {
    ASSERT_LT(ok, 100);
    Decode d;
    d.source.bytes = png;
    phone().heap().fail_after(ok);
    EXPECT_TRUE(run(d));
    phone().heap().clear_failures();
    if (d.done) {
      EXPECT_EQ(d.rgba, pattern(9, 7));
      break;
    }
  }
}

TEST_F(ImagesPng, MisuseIsAFault) {
  expect_clean_ = false;
  Decode no_setjmp;
  no_setjmp.use_setjmp = false;
  no_setjmp.source.bytes = "\x89PNG\r\n\x1A\n broken";
  EXPECT_FALSE(run(no_setjmp));
  EXPECT_NE(phone().faults().back().find("PNG decoder error with no setjmp"), std::string::npos);

  PNG_STRUCT not_a_decoder{};
  EXPECT_FALSE(phone().guarded([&] { svc_png_read_info(&not_a_decoder, nullptr); }));
  EXPECT_NE(phone().faults().back().find("no PNG decoder"), std::string::npos);
}

}  // namespace
