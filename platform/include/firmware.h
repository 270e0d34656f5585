// What every program includes: the firmware's records, numbers and services.
#pragma once

#include "firmware/constants.h"
#include "firmware/entries.h"
#include "firmware/records.h"
#include "firmware/services.h"
