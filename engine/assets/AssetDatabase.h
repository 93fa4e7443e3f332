#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/FieldLines.h"
#include "engine/assets/Json.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/SourceLocation.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"

namespace engine {

class AssetSource;
class JsonDocument;
class SceneObject;
class TypeInfo;
class World;

enum class AssetKind { DataAsset, Prefab, Scene };

// What one asset file holds once loaded.
struct LoadedAsset {
    AssetKind kind = AssetKind::Prefab;
    std::string path;
    DataAsset* dataAsset = nullptr;
    SceneObject* prefab = nullptr;  // the template root, in the world's templates
};

// The game's loaded data: each file under the assets folder is loaded once and shared. Data assets
// are owned here; prefabs are template trees in the world's templates scene. Everything this
// database loaded goes when it goes.
//
// A load is all or nothing: when it (or anything it needs) has a problem, every file it brought
// in is taken out again, so no half-built object is ever left behind. Files that had problems are
// remembered as failed, so that their problems are reported once and later uses just say so.
class AssetDatabase {
public:
    AssetDatabase(World& world, const std::filesystem::path& root);
    AssetDatabase(World& world, std::unique_ptr<AssetSource> source);
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;
    ~AssetDatabase();

    World& world() const { return *world_; }
    const AssetSource& source() const { return *source_; }
    const ProjectSettings& project() const { return project_; }

    // Reads project.json: the layer names (put into the engine's layer table), the tags and the
    // start scene. False when the file is missing or has problems.
    bool LoadProject(LoadReport& report);

    // Null, with the problems in the report, when the file or something it needs cannot be loaded.
    DataAsset* LoadDataAsset(std::string_view path, LoadReport& report);
    template <class T>
    T* Load(std::string_view path, LoadReport& report) {
        DataAsset* asset = LoadDataAsset(path, report);
        auto* typed = dynamic_cast<T*>(asset);
        if (asset && !typed) ReportWrongType(path, *asset, report);
        return typed;
    }
    // The template root of a prefab file.
    SceneObject* LoadPrefab(std::string_view path, LoadReport& report);
    // A data asset or prefab, whichever the file holds; a scene file is only recognised (scenes
    // are loaded by SceneLoader).
    std::optional<LoadedAsset> LoadAsset(std::string_view path, LoadReport& report);

    // True for a file that was loaded and had problems; they were reported when it was.
    bool HasFailed(std::string_view path) const;
    // Where the problem lies that made a file (also a scene) fail to load ("file:line"), for the
    // problems that follow from it; empty when it did not fail or the cause is not known.
    std::string CauseOf(std::string_view path) const;
    // The cause of the failed prefab instance an object stands in for, if the object or one of its
    // parents is such a stand-in: whatever is missing from it follows from that.
    std::string StandInCause(const SceneObject& object) const;
    // Every data asset and prefab loaded, by path.
    std::vector<LoadedAsset> Loaded() const;
    // The asset path of a data asset or template root loaded here; empty for anything else.
    std::string PathOf(const Object& object) const;
    // Where an object or component loaded here was written; the field's own line when known.
    std::optional<SourceLocation> Locate(const Object& object, std::string_view field = {}) const;
    // For a component copied from a prefab that keeps the value of `field` the prefab gave it
    // (the copy's own file did not write it): where that value was written ("file:line"). Empty
    // when the copy's file wrote it, or nobody did.
    std::string InheritedFrom(const Object& object, std::string_view field) const;
    // The component of the prefab that a copied component was copied from; null for one that is
    // not a copy (or whose prefab is gone).
    const Object* OriginOf(const Object& copy) const;
    // The registered type of a component or of a data asset loaded here.
    const TypeInfo* TypeOf(const Object& object) const;

private:
    friend class PrefabLoader;
    friend class SceneLoader;
    friend class AssetReferences;

    // Nested loads join the outermost one, which keeps or takes back everything at its end.
    class Transaction {
    public:
        Transaction(AssetDatabase& database, LoadReport& report);
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction();

    private:
        AssetDatabase& database_;
        LoadReport& report_;
        std::size_t errorsBefore_;
        bool outermost_;
    };

    // A file is loaded in two steps: first what it holds (the data asset, the prefab's tree), then
    // its field values. Referring to a file needs only the first step; a prefab instance needs both.
    enum class FileState { Loading, Loaded, Failed };
    struct PendingValues;
    struct FileEntry {
        FileState state = FileState::Loading;
        AssetKind kind = AssetKind::Prefab;
        std::unique_ptr<DataAsset> dataAsset;
        Ref<SceneObject> prefab;
        std::string typeName;  // of the data asset
        std::string failure;   // what later uses of a failed file are told
        std::string cause;     // where the problem lies that made it fail ("file:line")
        std::unique_ptr<PendingValues> pendingValues;  // set between the two steps
    };
    struct LoadingStep {
        std::string path;
        bool readingValues = false;  // the second step
    };
    struct Lookup {
        Lookup() = default;
        Lookup(std::optional<LoadedAsset> asset, std::string error = {}, std::string cause = {})
            : asset(std::move(asset)), error(std::move(error)), cause(std::move(cause)) {}

        std::optional<LoadedAsset> asset;
        std::string error;  // for the place that named the file
        std::string cause;  // when the error only follows from another problem: where that is
    };

    // Loads (or finds) a file by its normalized path: any kind, for a reference (no scenes), for a
    // prefab instance (prefabs only, and not one of the files being loaded).
    Lookup FindAny(const std::string& path, LoadReport& report);
    Lookup Find(const std::string& path, LoadReport& report);
    Lookup FindForInstance(const std::string& path, LoadReport& report);
    Lookup LoadFile(const std::string& path, LoadReport& report);
    std::string CycleThrough(std::vector<LoadingStep>::const_iterator from, const std::string& path) const;
    void MakeDataAsset(const JsonDocument& document, FileEntry& entry, LoadReport& report);
    void ReadDataAssetValues(const JsonDocument& document, DataAsset& asset, const std::string& typeName,
                             LoadReport& report);
    // The second step of one file, if still to do; false when the file failed.
    bool ReadValues(const std::string& path, LoadReport& report);
    // The second step of every file the current load reached.
    void ReadPendingValues(LoadReport& report);
    std::unique_ptr<JsonDocument> ReadDocument(const std::string& path, LoadReport& report, std::string& error) const;
    static LoadedAsset AsLoaded(const std::string& path, const FileEntry& entry);
    // For the public loads: a normalized path, or the problem reported against the text.
    std::optional<std::string> Normalize(std::string_view path, LoadReport& report) const;
    void ReportWrongType(std::string_view path, const DataAsset& asset, LoadReport& report) const;
    void Finish(bool keep);
    static void DestroyTemplates(const std::vector<Ref<SceneObject>>& roots);

    // Marks a file failed; its cause is found among the problems reported since the first `count`.
    void MarkFailed(const std::string& path, FileEntry& entry, const LoadReport& report, std::size_t count);
    void RememberStandIn(const SceneObject& object, std::string cause);
    void RememberOrigin(const Object& copy, const Object& original);
    void RememberSceneFailure(const std::string& path, std::string cause);
    void Remember(const Object& object, SourceLocation location);
    // The lines of a field's value and of the values inside it (see FieldLines).
    void RememberField(const Object& object, std::string_view fieldPath, const Json& value, const JsonDocument& document);

    World* world_;
    std::unique_ptr<AssetSource> source_;
    ProjectSettings project_;
    std::map<std::string, FileEntry, std::less<>> files_;
    std::vector<LoadingStep> loading_;        // files being loaded, outermost first
    std::vector<std::string> pendingValues_;  // files whose values are still to be read, in order met
    std::vector<std::string> newFiles_;       // files first met in the current load
    Transaction* transaction_ = nullptr;
    std::unordered_map<std::uint64_t, SourceLocation> locations_;
    std::unordered_map<std::uint64_t, std::string> standInCauses_;
    std::unordered_map<std::uint64_t, Ref<Object>> origins_;  // what a copied component was copied from
    std::map<std::string, std::string, std::less<>> sceneCauses_;
    std::unordered_map<std::uint64_t, FieldLines> fieldLines_;
};

}  // namespace engine
