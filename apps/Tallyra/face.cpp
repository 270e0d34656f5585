// The calculator's face, its two display lines and the sign field.
#include "tallyra.h"

FACE face;

#define FONT_DISPLAY 3
#define FONT_LEGEND 7
#define INK 1
#define BACKGROUND 0
#define FACE_COLOUR 20
#define SEE_THROUGH 23
#define LINE_END 128  // right edge of the display lines and the legends
#define SIGN_TOP 17

static void Text(const char* text, int x1, int y1, int x2, int y2, int font, int attr, int pen, int brush) {
  WSHDR* ws = AllocWS(128);
  if (!ws) return;
  wsprintf(ws, "%t", text);
  DrawString(ws, x1, y1, x2, y2, font, attr, GetPaletteAdrByColorIndex(pen), GetPaletteAdrByColorIndex(brush));
  FreeWS(ws);
}

// A row of three key legends between x1 and x2: at the left, in the middle and at the right, one
// above each column of keys. (Padding one string with spaces would need a font narrower than the
// small font's fixed width.)
static void Legends(const char* left, const char* middle, const char* right, int x1, int x2, int y) {
  int third = (x2 - x1) / 3;
  Text(left, x1, y, x1 + third, y + 14, FONT_LEGEND, TEXT_ALIGNLEFT, BACKGROUND, FACE_COLOUR);
  Text(middle, x1 + third, y, x2 - third, y + 14, FONT_LEGEND, TEXT_ALIGNMIDDLE, BACKGROUND, FACE_COLOUR);
  Text(right, x2 - third, y, x2, y + 14, FONT_LEGEND, TEXT_ALIGNRIGHT, BACKGROUND, FACE_COLOUR);
}

// The labels of three keys of the current page.
static void LabelRow(int first_key, int y) {
  const char* const* labels = op + op_count + first_key;
  Legends(labels[0], labels[1], labels[2], 3, LINE_END, y);
}

void onredraw(void) {
  DrawRoundedFrame(0, 0, face.right, face.bottom, 4, 4, 0, GetPaletteAdrByColorIndex(BACKGROUND),
                   GetPaletteAdrByColorIndex(FACE_COLOUR));
  DrawRoundedFrame(3, 3, face.display_right, 47, 4, 4, 0, GetPaletteAdrByColorIndex(BACKGROUND),
                   GetPaletteAdrByColorIndex(BACKGROUND));
  Legends("del", "*", "exp", 3, LINE_END, 50);
  Legends("-", "=", "+", 44, 84, 60);
  Legends(".", "/", "-", 3, LINE_END, 71);
  LabelRow(1, 90);
  LabelRow(4, 110);
  LabelRow(7, 130);
  Legends("pow", op[op_count], "#", 3, LINE_END, 150);
}

// A text's brush fills its whole box on this firmware: the display lines and the sign field are
// boxes of one text line, so that blanking one of them leaves the face around it alone.
static int LineBottom(int top, int font) { return top + GetFontYSIZE(font) - 1; }

void printfloat(int x1, int y1, int x2, int y2, const NUMBER* number) {
  Text("                          ", x1, y1, x2, y2, FONT_DISPLAY, TEXT_ALIGNMIDDLE, BACKGROUND, BACKGROUND);
  char text[48];
  if (y1 == TYPED_LINE && number->expmode)
    // With no digit typed the precision is negative, which means the default precision.
    sprintf(text, "%.*e", number->digits - 1, number->value);
  else if (y1 == TYPED_LINE && number->point)
    sprintf(text, "%#.*g", number->digits, number->value);
  else
    sprintf(text, "%.9g", number->value);
  Text(text, x1, y1, x2, y2, FONT_DISPLAY, TEXT_ALIGNMIDDLE, INK, BACKGROUND);
}

// The sign field lies over the left end of the result line, which a long result reaches. So the
// field is blanked first, the result drawn over it, and the sign's letters last, without a
// brush: both stay readable.
static void SignText(void) {
  char text[16];
  sprintf(text, "%s\r\n", zn);
  Text(text, 1, SIGN_TOP, 34, LineBottom(SIGN_TOP, FONT_LEGEND), FONT_LEGEND, TEXT_ALIGNMIDDLE, INK, SEE_THROUGH);
}

void printzn(const char*, const char* sign) {
  zn = sign;
  Text("     ", 1, SIGN_TOP, 34, LineBottom(SIGN_TOP, FONT_LEGEND), FONT_LEGEND, TEXT_ALIGNMIDDLE, BACKGROUND,
       BACKGROUND);
  ShowResult();
}

void ShowResult(void) {
  printfloat(3, RESULT_LINE, LINE_END, LineBottom(RESULT_LINE, FONT_DISPLAY), &res);
  SignText();
}
void ShowTyped(void) { printfloat(3, TYPED_LINE, LINE_END, LineBottom(TYPED_LINE, FONT_DISPLAY), &cc); }
