/*
 * Defines Thermia's settings block from the table and ties it to the "Thermia" settings file.
 */
#include "settings.h"

DEFINE_CONFIG(thermia_config, THERMIA_CONFIG);
USE_CONFIG_FILE(thermia_config, "Thermia");
