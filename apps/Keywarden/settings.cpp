/*
 * Holds the settings' defaults and ties them to the settings file named Keywarden.
 */
#include "settings.h"

DEFINE_CONFIG(keywarden_config, KEYWARDEN_CONFIG);
USE_CONFIG_FILE(keywarden_config, "Keywarden");
