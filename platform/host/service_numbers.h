// Every service's number by its name, from the one service table: sim::service::malloc is 0x014.
#pragma once

namespace sim::service {

enum Number : unsigned {
#define SVC(num, ref, ret, name, params) name = num,
#include "../services/services.def"
#undef SVC
};

}  // namespace sim::service
