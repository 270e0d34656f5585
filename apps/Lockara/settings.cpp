/*
 * Defines the settings storage and binds it to duro_01.
 */
#include "settings.h"

DEFINE_CONFIG(lockara_config, LOCKARA_CONFIG);
USE_CONFIG_FILE(lockara_config, "duro_01");
