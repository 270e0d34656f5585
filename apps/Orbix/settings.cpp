/*
 * Defines Orbix's settings block and binds it to the "Orbix" settings file.
 */
#include "settings.h"

DEFINE_CONFIG(orbix_config, ORBIX_CONFIG);
USE_CONFIG_FILE(orbix_config, "Orbix");
