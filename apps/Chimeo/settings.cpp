/*
 * Defines the chimeo_config block from CHIMEO_CONFIG and ties it to the settings file named
 * Chimeo.
 */
#include "settings.h"

DEFINE_CONFIG(chimeo_config, CHIMEO_CONFIG);
USE_CONFIG_FILE(chimeo_config, "Chimeo");
