#pragma once

#include <nlohmann/json.hpp>

namespace engine {

// Asset JSON keeps its members in the order they were written, so that problems are found and
// dumps are written in reading order.
using Json = nlohmann::ordered_json;

}  // namespace engine
