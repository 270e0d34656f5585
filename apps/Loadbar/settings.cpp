/*
 * Holds the settings' defaults and ties them to the file named Loadbar.
 */
#include "settings.h"

DEFINE_CONFIG(loadbar_config, LOADBAR_CONFIG);
USE_CONFIG_FILE(loadbar_config, "Loadbar");
