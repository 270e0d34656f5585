/*
 * Gives the settings listed in settings.h their storage, read from the settings file named
 * Voltico.
 */
#include "settings.h"

DEFINE_CONFIG(voltico_config, VOLTICO_CONFIG);
USE_CONFIG_FILE(voltico_config, "Voltico");
