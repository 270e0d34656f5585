/*
 * Maps a language pack number to its text: 1 to 12 take words from the table, and every other
 * number, 0 included, becomes "LGP#" and the number.
 */
#include "text/language_pack.h"

#include "text/codepage.h"

namespace sim {

std::u16string language_pack_text(unsigned number) {
  static const char* const kTexts[] = {nullptr, "Yes",  "No",   "Back", "Select", "OK",    "Cancel",
                                       "Options", "Exit", "Save", "Delete", "Edit", "Menu"};
  // The size check keeps numbers past the table out, and the null at 0 sends 0 to the fallback.
  if (number < sizeof kTexts / sizeof kTexts[0] && kTexts[number]) return utf16_from_cp1251(kTexts[number]);
  return utf16_from_cp1251("LGP#" + std::to_string(number));
}

}  // namespace sim
