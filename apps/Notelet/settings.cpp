/*
 * Defines Notelet's settings block and ties it to the settings file named "Notelet".
 */
#include "settings.h"

DEFINE_CONFIG(notelet_config, NOTELET_CONFIG);
USE_CONFIG_FILE(notelet_config, "Notelet");
