/*
 * Builds Glowa's settings block from GLOWA_CONFIG and binds it to its file.
 */
#include "settings.h"

DEFINE_CONFIG(glowa_config, GLOWA_CONFIG);
USE_CONFIG_FILE(glowa_config, "Glowa");
