// Brushly: a small pixel editor. One picture of 32-bit pixels, a canvas with a blinking cursor,
// four tools, three colour slots, firmware menus and 32-bit BMP files.
#pragma once

#include "frame/frame.h"

// The picture's sides: the image record's are 8 bits, and at 2x the shown picture must fit too.
#define PIC_MAX 255
#define PIC_ZOOM_MAX 127

#define PIC_MOD_8 0
#define PIC_MOD_16 1
#define PIC_MOD_32 2

#define TOOL_PENCIL 0
#define TOOL_BRUSH 1
#define TOOL_RECT 2
#define TOOL_ELLIPSE 3

#define TOOL_IDLE 0
#define TOOL_BRUSH_DOWN 1
#define TOOL_ANCHORED 2

// Colour slots of COL, each R, G, B, A.
#define COL_1 0
#define COL_2 1
#define COL_BACK 2
#define COL_SAVED_BACK 3

// --- the picture (picture.cpp) -------------------------------------------------------------------
extern uint8_t* premap;  // B, G, R, A a pixel, rows top down
extern uint32_t premsz;
extern uint8_t* picmap;  // the display bitmap in pic_mod, zoomed or not
extern uint32_t msz;     // unzoomed display bitmap size
extern IMGHDR pic1;
extern uint16_t pic_w, pic_h;
extern uint8_t pic_mod, zoom_mod;
extern uint8_t opened;  // the picture came from a file at start
extern uint8_t startt;  // no picture yet
extern uint8_t COL[4][4];
extern uint8_t dop_col[8];   // preview pen, preview brush
extern uint8_t dop_col0[12]; // the cursor's three colours
extern uint8_t edcl[4];
extern uint8_t ednm;

// Zoom factor, 1 or 2.
inline int Zoom(void) { return zoom_mod ? 2 : 1; }
// The picture at 2x would not fit an image record.
inline int TooLargeToZoom(uint16_t w, uint16_t h) { return w > PIC_ZOOM_MAX || h > PIC_ZOOM_MAX; }

// New display bitmap (and, unless the picture came from a file, a blank pixel buffer) for pic_w x
// pic_h in pic_mod; the old buffers go only once the new ones exist. 0, or -1 with everything
// as it was.
int crpic(void);
// A new display bitmap for zoom_mod; 0, or -1 with the old one kept.
int NewDisplayBitmap(int zoom);
void dopicmod(void);
void FreePicture(void);
void PutPixel(int x, int y, const uint8_t* rgba);
void cangecol(void);
void colset(void);
void cangefon(void);

// --- tools (tools.cpp) -----------------------------------------------------------------------
extern uint16_t cur_x, cur_y, cur_x1, cur_y1;
extern uint8_t inst_type, inst_mod;
void set_point(void);
void do_rect(void);
void do_arc(void);
// The tool's live effect, drawn over the picture shown at (left, top).
void do_inst(int left, int top);

// --- canvas (canvas.cpp) -----------------------------------------------------------------------
extern uint16_t scr_w, scr_h, sk_h, ots_h;
extern uint8_t Quit;
extern const char* const instmitem[4];
void canvas_create(GUI* gui);
void canvas_close(GUI* gui);
void canvas_redraw(GUI* gui);
int canvas_key(GUI* gui, int key, int msg);
void ExitProc(int answer);
void AskExit(void);

// --- menus (menus.cpp) -----------------------------------------------------------------------
void create_mm(void);
void create_colm(void);
void create_picm(void);
void create_instm(void);

// --- files (bmp_read.cpp, bmp_save.cpp) --------------------------------------------------------
#define BMP_OK 0
#define BMP_NOT_OPENED 1
#define BMP_NOT_BMP 2
#define BMP_UNSUPPORTED 3
#define BMP_NO_MEMORY 4
int readBMP(const char* path);
void saveBMP(void);

// The header after the two signature bytes.
struct BMP_HEADER {
  uint32_t file_size;
  uint32_t reserved;
  uint32_t data_offset;
  uint32_t header_size;
  int32_t width;
  int32_t height;
  uint16_t planes;
  uint16_t bits;
  uint32_t compression;
  uint32_t image_size;
  int32_t x_ppm;
  int32_t y_ppm;
  uint32_t colours;
  uint32_t important;
};
FW_LAYOUT(BMP_HEADER, 52);
FW_OFFSET(BMP_HEADER, header_size, 12);
FW_OFFSET(BMP_HEADER, width, 16);
FW_OFFSET(BMP_HEADER, bits, 26);
FW_OFFSET(BMP_HEADER, compression, 28);
FW_OFFSET(BMP_HEADER, important, 48);

#define BMP_FILE_HEADER_SIZE 54
