// Lockara's settings, in the order of its settings file duro_01.bcfg. The names are code page
// 1251: "шрифт текста", "x_текста", "y_текста", ..., "вид", and for each state picture its path
// ("ввод код", "ввод отк", "ошибка", "файл сохранён", "удалите временный файл", "файл удален",
// "удалите временный файл" again) followed by its "x" and "y".
#pragma once

#include "frame/config.h"

// Each setting is read by main.cpp: coordinates and font numbers cast to int, colours passed as
// palette indexes, TEXT paths filled into s_icon and given to DrawImg. The entries from slovop
// onward each pair a picture with its own x and y, all with the same labels, so their order in the
// list is what tells them apart. DrawStatePicture pairs slovop with px1, slovo2p with px2, slovo0p
// with px0 (the name-error and unreadable states), and slovo3p to slovo6p with px3 to px6. vid
// chooses text or pictures through VID_TEXT and VID_PICT.
#define LOCKARA_CONFIG(CFG)                                                                                   \
  CFG(UINT, foont1, "\xF8\xF0\xE8\xF4\xF2 \xF2\xE5\xEA\xF1\xF2\xE0", 0, 20, 7)                              \
  CFG(UINT, tx, "x_\xF2\xE5\xEA\xF1\xF2\xE0", 0, 500, 15)                                                    \
  CFG(UINT, ty, "y_\xF2\xE5\xEA\xF1\xF2\xE0", 0, 500, 15)                                                    \
  CFG(UINT, color_text1, "color_text1", 0, 23, 4)                                                            \
  CFG(UINT, color_text2, "color_text2", 0, 23, 23)                                                           \
  CFG(UINT, foont2, "\xF8\xF0\xE8\xF4\xF2 \xEF\xE0\xF0\xEE\xEB\xFF", 0, 20, 1)                              \
  CFG(UINT, px, "x_\xEF\xE0\xF0\xEE\xEB\xFF", 0, 500, 15)                                                    \
  CFG(UINT, py, "y_\xEF\xE0\xF0\xEE\xEB\xFF", 0, 500, 108)                                                   \
  CFG(UINT, colr1, "color_pass1", 0, 23, 1)                                                                  \
  CFG(UINT, colr2, "color_pass2", 0, 23, 23)                                                                 \
  CFG(TEXT, ICON2, "win", 0, 63, "0:\\ZBin\\pass\\img\\1.png")                                               \
  CFG(UINT, winx, "x_win", 0, 500, 10)                                                                       \
  CFG(UINT, winy, "y_win", 0, 500, 100)                                                                      \
  CFG(TEXT, ICON1, "background", 0, 63, "0:\\ZBin\\pass\\img\\background.png")                               \
  CFG(UINT, bx, "x_background", 0, 500, 0)                                                                   \
  CFG(UINT, by, "y_background", 0, 500, 0)                                                                   \
  CFG(CHOICE, vid, "\xE2\xE8\xE4", 0, "text", "pict")                                                        \
  CFG(TEXT, slovop, "\xE2\xE2\xEE\xE4 \xEA\xEE\xE4", 0, 127, "0:\\ZBin\\pass\\img\\2.png")                   \
  CFG(UINT, px1, "x", 0, 500, 0)                                                                             \
  CFG(UINT, py1, "y", 0, 500, 0)                                                                             \
  CFG(TEXT, slovo2p, "\xE2\xE2\xEE\xE4 \xEE\xF2\xEA", 0, 127, "0:\\ZBin\\pass\\img\\3.png")                  \
  CFG(UINT, px2, "x", 0, 500, 0)                                                                             \
  CFG(UINT, py2, "y", 0, 500, 0)                                                                             \
  CFG(TEXT, slovo0p, "\xEE\xF8\xE8\xE1\xEA\xE0", 0, 127, "0:\\ZBin\\pass\\img\\0.png")                       \
  CFG(UINT, px0, "x", 0, 500, 0)                                                                             \
  CFG(UINT, py0, "y", 0, 500, 0)                                                                             \
  CFG(TEXT, slovo3p, "\xF4\xE0\xE9\xEB \xF1\xEE\xF5\xF0\xE0\xED\xB8\xED", 0, 127, "0:\\ZBin\\pass\\img\\3.png") \
  CFG(UINT, px3, "x", 0, 500, 0)                                                                             \
  CFG(UINT, py3, "y", 0, 500, 0)                                                                             \
  CFG(TEXT, slovo4p, LOCKARA_DELETE_NAME, 0, 127, "0:\\ZBin\\pass\\img\\4.png")                              \
  CFG(UINT, px4, "x", 0, 500, 0)                                                                             \
  CFG(UINT, py4, "y", 0, 500, 0)                                                                             \
  CFG(TEXT, slovo5p, "\xF4\xE0\xE9\xEB \xF3\xE4\xE0\xEB\xE5\xED", 0, 127, "0:\\ZBin\\pass\\img\\5.png")      \
  CFG(UINT, px5, "x", 0, 500, 0)                                                                             \
  CFG(UINT, py5, "y", 0, 500, 0)                                                                             \
  CFG(TEXT, slovo6p, LOCKARA_DELETE_NAME, 0, 127, "0:\\ZBin\\pass\\img\\6.png")                              \
  CFG(UINT, px6, "x", 0, 500, 0)                                                                             \
  CFG(UINT, py6, "y", 0, 500, 0)

// "удалите временный файл", the name of two pictures.
#define LOCKARA_DELETE_NAME "\xF3\xE4\xE0\xEB\xE8\xF2\xE5 \xE2\xF0\xE5\xEC\xE5\xED\xED\xFB\xE9 \xF4\xE0\xE9\xEB"

// Declares lockara_config with one field per entry of the list, so main.cpp can use names such as
// foont1, px1 or vid directly. settings.cpp defines the storage with DEFINE_CONFIG and the same
// list, so the declaration and the definition cannot drift apart when a setting is added. The
// default paths point into the pass image folder on drive 0, and slovo2p and slovo3p share the
// same default picture.
DECLARE_CONFIG(lockara_config, LOCKARA_CONFIG)

#define VID_TEXT 0
#define VID_PICT 1
