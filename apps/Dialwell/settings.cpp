/*
 * Instantiates the settings of settings.h, stored under the name "Dialwell".
 */
#include "settings.h"

DEFINE_CONFIG(dialwell_config, DIALWELL_CONFIG);
USE_CONFIG_FILE(dialwell_config, "Dialwell");
