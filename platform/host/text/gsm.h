// Texts as the network carries them (3GPP TS 23.038): the GSM 7-bit default alphabet with its
// extension table, packed seven bits to the character; UCS-2 big-endian; and the data coding
// byte that says which. This core knows no Phone: the phone's USSD answers are packed with it,
// UnpackUSSDText unpacks with it.
//
// - Packing puts character i at bit 7i, least significant bits first. For USSD the seven spare
//   bits of a last octet are a CR (6.1.2.3.1), and a text that would end on an octet boundary
//   with its own CR gets another one; unpacking drops a CR that ends a text of 7n octets.
// - A character the alphabet lacks is packed as '?'; an escape followed by a code the extension
//   table does not hold reads as the default alphabet's character of that code (6.2.1.1); an
//   escape at the very end reads as nothing.
// - The coding byte of a USSD or cell-broadcast text (section 5): groups 0000, 0010, 0011 and the
//   reserved ones are GSM 7-bit; 0001 0000 is GSM 7-bit after a language of two characters and
//   a CR (dropped), 0001 0001 UCS-2 after a language of two packed characters (dropped); the
//   general group 01xx is GSM 7-bit, 8-bit data (read as Latin-1) or UCS-2 by bits 3-2, and
//   nothing when compressed (bit 5) or reserved (bits 3-2 = 11); 1111 is GSM 7-bit or 8-bit by
//   bit 2. A text with a user-data header (1001) or of the WAP group (1110) reads as nothing.
//   UCS-2 of an odd length drops the last byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim::gsm {

// The septets of a text: one a character, two (escape, code) for the extension table's.
std::vector<uint8_t> septets_of(std::u16string_view text);
// The text of septets, escapes resolved.
std::u16string text_of_septets(const std::vector<uint8_t>& septets);

// Packs septets into octets; with `ussd`, the CR padding of 6.1.2.3.1.
std::string pack7(std::vector<uint8_t> septets, bool ussd);
// The first `count` septets of packed octets (no more than they hold).
std::vector<uint8_t> unpack7(std::string_view octets, size_t count);

// Big-endian UCS-2.
std::string ucs2(std::u16string_view text);

// A USSD text as the network sends it in this coding: GSM 7-bit (with its padding) or UCS-2.
std::string encode_ussd(std::u16string_view text, bool ucs2_coding);
inline constexpr uint8_t kDcsGsm7 = 0x0F;  // GSM 7-bit, language unspecified
inline constexpr uint8_t kDcsUcs2 = 0x48;  // general coding group, UCS-2

// The text of bytes in coding `dcs` (section 5, above); empty when undecodable.
std::u16string decode_ussd(uint8_t dcs, std::string_view bytes);

}  // namespace sim::gsm
