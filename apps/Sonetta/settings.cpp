/*
 * Defines the settings listed in settings.h and ties them to the settings file "Sonetta".
 */
#include "settings.h"

DEFINE_CONFIG(sonetta_config, SONETTA_CONFIG);
USE_CONFIG_FILE(sonetta_config, "Sonetta");
