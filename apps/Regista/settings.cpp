/*
 * Creates Regista's settings from REGISTA_CONFIG and names their file "Regista".
 */
#include "settings.h"

DEFINE_CONFIG(regista_config, REGISTA_CONFIG);
USE_CONFIG_FILE(regista_config, "Regista");
