// The number a phone image's stub raises for a service: the table's number, except where a name
// says otherwise. RAM_IMSI is named at 0x1EB in the scanner's table, yet it is a firmware
// variable that the programs read through its address form.
#pragma once

#define SWI_OVERRIDE_RAM_IMSI _, 0x81EB

// SWI_NUMBER(name, num) is the override when SWI_OVERRIDE_<name> exists, else num.
#define SWI_SECOND_(a, b, ...) b
#define SWI_SECOND(...) SWI_SECOND_(__VA_ARGS__)
#define SWI_NUMBER(name, num) SWI_SECOND(SWI_OVERRIDE_##name, num, ~)
