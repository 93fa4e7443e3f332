#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Object;
class TypeInfo;

// Finds what the reference texts of one file name: objects and components of the file itself,
// other files (data assets, prefabs). The field reader asks it for every reference it reads.
class ReferenceResolver {
public:
    struct Result {
        Result() = default;
        Result(Object* target, std::string error = {}, std::string cause = {})
            : target(target), error(std::move(error)), cause(std::move(cause)) {}

        Object* target = nullptr;
        std::string error;  // set when the text names nothing usable; a null target alone means "none"
        std::string cause;  // when the error only follows from another problem (a file that failed): where it is
    };

    virtual ~ReferenceResolver() = default;

    // What `text` names, if a field that accepts only what `accepts` allows may hold it; `accepts`
    // null means any object. `targetName` names what the field holds, for messages.
    virtual Result Resolve(std::string_view text, bool (*accepts)(const Object&), std::string_view targetName) = 0;
    // The registered type of an object data can name (component or data asset); null if none.
    virtual const TypeInfo* TypeOf(const Object& object) const = 0;
};

}  // namespace engine
