/*
 * Creates Saverun's settings from SAVERUN_CONFIG and names their file "Saverun".
 */
#include "settings.h"

DEFINE_CONFIG(saverun_config, SAVERUN_CONFIG);
USE_CONFIG_FILE(saverun_config, "Saverun");
