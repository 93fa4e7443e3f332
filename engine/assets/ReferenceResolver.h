#pragma once

#include <string>
#include <string_view>

namespace engine {

class Object;
class TypeInfo;

// Finds what the reference texts of one file name: objects and components of the file itself,
// other files (data assets, prefabs). The field reader asks it for every reference it reads.
class ReferenceResolver {
public:
    struct Result {
        Object* target = nullptr;
        std::string error;  // set when the text names nothing usable; a null target alone means "none"
    };

    virtual ~ReferenceResolver() = default;

    // What `text` names, if a field that accepts only what `accepts` allows may hold it; `accepts`
    // null means any object. `targetName` names what the field holds, for messages.
    virtual Result Resolve(std::string_view text, bool (*accepts)(const Object&), std::string_view targetName) = 0;
    // The registered type of an object data can name (component or data asset); null if none.
    virtual const TypeInfo* TypeOf(const Object& object) const = 0;
};

}  // namespace engine
