/*
 * Defines Taskolo's settings from TASKOLO_CONFIG and binds them to the settings file named
 * "Taskolo".
 */
#include "settings.h"

DEFINE_CONFIG(taskolo_config, TASKOLO_CONFIG);
USE_CONFIG_FILE(taskolo_config, "Taskolo");
