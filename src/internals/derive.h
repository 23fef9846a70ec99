// Which derive is running. Only the cross-attribute checks look at it: a few
// settings make sense for one direction and not the other.
#pragma once

#include <cstdint>

namespace internals {

enum class Derive : std::uint8_t { Serialize, Deserialize };

}  // namespace internals
