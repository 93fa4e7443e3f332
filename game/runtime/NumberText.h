#pragma once

#include <sstream>
#include <string>

namespace game {

// Numbers in the messages of the data rules, as designers write them: "0.5", "4", "-1", "1e+06".
class NumberText {
public:
    static std::string Of(float value) {
        std::ostringstream text;
        text << value;
        return text.str();
    }
};

}  // namespace game
