#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

class ConstFields;
class Fields;
class TypeInfo;

// Shared, never-copied data that designers author as files (merge tables, price lists, sprites...).
// Fields that refer to a data asset keep referring to the same one in every copy of an object.
class DataAsset : public Object {
public:
    const std::string& name() const { return name_; }
    void name(std::string value) { name_ = std::move(value); }
    // The file it was loaded from, relative to the assets folder; empty for assets made in code.
    const std::string& assetPath() const { return assetPath_; }
    void assetPath(std::string value) { assetPath_ = std::move(value); }

    // The editor-set fields, visited to write or to read; declared with ENGINE_FIELDS.
    virtual void Describe(Fields&) {}
    virtual void Describe(ConstFields&) const {}

private:
    std::string name_;
    std::string assetPath_;
};

}  // namespace engine
