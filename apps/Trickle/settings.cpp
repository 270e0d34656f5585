/*
 * Defines the TRICKLE_CONFIG settings block and names its file "Trickle".
 */
#include "settings.h"

DEFINE_CONFIG(trickle_config, TRICKLE_CONFIG);
USE_CONFIG_FILE(trickle_config, "Trickle");
