/*
 * Defines pastelle_config from the PASTELLE_CONFIG table and gives its settings file the name
 * "Pastelle".
 */
#include "settings.h"

DEFINE_CONFIG(pastelle_config, PASTELLE_CONFIG);
USE_CONFIG_FILE(pastelle_config, "Pastelle");
