/*
 * Instantiates Feastly's settings table and ties it to its settings file.
 */
#include "settings.h"

DEFINE_CONFIG(feastly_config, FEASTLY_CONFIG);
USE_CONFIG_FILE(feastly_config, "Feastly");
