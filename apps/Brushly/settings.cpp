/*
 * Defines Brushly's settings from BRUSHLY_CONFIG and ties them to its settings file.
 */
#include "settings.h"

DEFINE_CONFIG(brushly_config, BRUSHLY_CONFIG);
USE_CONFIG_FILE(brushly_config, "Brushly");
