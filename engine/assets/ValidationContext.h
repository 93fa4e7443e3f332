#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SourceLocation.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {

class LoadReport;
class StagedScene;

// What a validation rule sees: every data asset, prefab and scene that loaded, and where each
// object came from, so that a rule can report its problems with file and line.
class ValidationContext {
public:
    // One object tree: a prefab's template, or one root of a scene.
    struct Tree {
        std::string file;
        SceneObject* root = nullptr;
    };

    ValidationContext(const AssetDatabase& database, const std::vector<StagedScene>& scenes);

    const AssetDatabase& database() const { return database_; }
    const std::vector<Tree>& trees() const { return trees_; }
    const std::vector<LoadedAsset>& dataAssets() const { return dataAssets_; }

    // Every component of type T in every tree (inactive objects included), or every data asset of
    // type T.
    template <class T>
    void ForEach(const std::function<void(T&)>& visit) const {
        if constexpr (std::is_base_of_v<Component, T>) {
            std::vector<T*> found;
            for (const Tree& tree : trees_) tree.root->GetComponentsInChildren(found, /*includeInactive=*/true);
            for (T* component : found) visit(*component);
        } else {
            for (const LoadedAsset& asset : dataAssets_) {
                if (auto* typed = dynamic_cast<T*>(asset.dataAsset)) visit(*typed);
            }
        }
    }
    // Every object that data wrote: components of every tree, then data assets.
    void ForEachObject(const std::function<void(Object&)>& visit) const;

    // Where an object was written (the field's own line when known).
    SourceLocation Locate(const Object& object, std::string_view field = {}) const;
    // Adds a problem about an object, at its place in the files. `field` is the described field
    // ("slot", "waves[2].count"); the type's name is put before it.
    void Report(LoadReport& report, const Object& object, std::string field, std::string message) const;

    // A rule that judges every copy of a part (each level holding the template's board, say) finds
    // a fault of the prefab once in each copy. Reports each problem as Report does, but one whose
    // object is a copy of another object with the same problem (up the chain of copies) follows
    // from the first copy up the chain that has it, and is folded under it.
    struct Problem {
        const Object* object = nullptr;
        std::string field;
        std::string message;
    };
    void ReportCopies(LoadReport& report, const std::vector<Problem>& problems) const;

private:
    const AssetDatabase& database_;
    std::vector<Tree> trees_;
    std::vector<LoadedAsset> dataAssets_;
};

}  // namespace engine
