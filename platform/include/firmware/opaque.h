// Firmware records that programs only hand over by pointer. A full layout, where a
// program needs one, is given in records.h; declaring it again there is harmless.
#pragma once

struct EDITC_OPTIONS;     // look of an edit control: font, alignment, colours, inversion
struct AB_UNPRES;         // unpacked address-book or organizer entry, 28 bytes
struct REGEXPLEXT;        // file-extension registration of the file explorer
struct PNG_STRUCT;        // PNG decoder state
struct PNG_INFO;          // PNG header information
struct Z_STREAM;          // inflate stream state
struct SOCK_ADDR;         // socket address
struct REGSOCKCEPID_DATA; // task registration for socket messages
struct LMAN_DATA;         // data-connection request
struct SHA_CTX;           // SHA-1 digest state
struct RSA_KEY;           // RSA key
struct BIG_NUM;           // big number of the RSA code
struct MUTEX;             // firmware mutex
