/*
 * Passes an effect's line to the log the runner prints.
 */
#include "effects/effects.h"

#include "log.h"

namespace sim {

void Effects::log_line(const std::string& text) { log_.line(text); }

}  // namespace sim
