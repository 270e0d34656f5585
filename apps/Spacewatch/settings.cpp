/*
 * Defines Spacewatch's settings block and binds it to its "Spacewatch" settings file.
 */
#include "settings.h"

DEFINE_CONFIG(spacewatch_config, SPACEWATCH_CONFIG);
USE_CONFIG_FILE(spacewatch_config, "Spacewatch");
