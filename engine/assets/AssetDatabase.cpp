#include "engine/assets/AssetDatabase.h"

#include <algorithm>

#include "engine/assets/AssetPath.h"
#include "engine/assets/AssetReferences.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/FolderAssetSource.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/ClosestNames.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/time/World.h"

namespace engine {

using json = Json;

namespace {

// Bounds two things: how many files may be in progress in loading_ at once, and how many origins
// InheritedFrom follows.
constexpr std::size_t MaxNesting = 64;

const char* KindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::DataAsset: return "data asset";
        case AssetKind::Prefab: return "prefab";
        case AssetKind::Scene: return "scene";
    }
    return "file";
}

// A file asked for as one kind of asset that holds another.
void ReportOtherKind(const LoadedAsset& asset, AssetKind expected, LoadReport& report) {
    report.Add({asset.path, 0, {}, {},
                std::string("expected a ") + KindName(expected) + ", but the file holds a " + KindName(asset.kind)});
}

// Packs a handle into one number, slot in the upper 32 bits and generation in the lower: slot 3,
// generation 2 gives 0x0000000300000002. Finish unpacks keys in the same order, so the two must
// change together.
std::uint64_t Key(const Object& object) {
    const ObjectHandle handle = object.Handle();
    return (std::uint64_t{handle.slot} << 32) | handle.generation;
}

std::string Quote(std::string_view text) { return "'" + std::string(text) + "'"; }

// Scenes list objects; data assets name their type; everything else is a prefab.
AssetKind KindOf(const json& root) {
    // The order decides for mixed files: a root with both "asset" and "objects" is a data asset,
    // and an empty object counts as a prefab.
    if (root.contains("asset")) return AssetKind::DataAsset;
    if (root.contains("objects") || root.contains("scene")) return AssetKind::Scene;
    return AssetKind::Prefab;
}

}  // namespace

// What the second step of a file needs: its text, and for a prefab the loader that built its tree.
struct AssetDatabase::PendingValues {
    // Owned here because the loader was built on a reference to it. Declared before the loader, so
    // it is destroyed after it.
    std::unique_ptr<JsonDocument> document;
    // Null for a data asset; ReadValues picks the way to read the values by this.
    std::unique_ptr<PrefabLoader> loader;
};

// Only the first transaction opened on a database is the outermost. One opened while another runs
// does nothing at its end, so a nested load is kept or taken back together with the load that
// caused it.
AssetDatabase::Transaction::Transaction(AssetDatabase& database, LoadReport& report)
    : database_(database), report_(report), errorsBefore_(report.Revision()), outermost_(database.transaction_ == nullptr) {
    if (outermost_) database_.transaction_ = this;
}

// The order matters. Pending values are read before the revisions are compared, because reading
// them can add problems, and transaction_ is cleared last, so that loads started by that reading
// still count as nested.
AssetDatabase::Transaction::~Transaction() {
    if (!outermost_) return;
    database_.ReadPendingValues(report_);
    database_.Finish(report_.Revision() == errorsBefore_);
    database_.transaction_ = nullptr;
}

AssetDatabase::AssetDatabase(World& world, const std::filesystem::path& root)
    : AssetDatabase(world, std::make_unique<FolderAssetSource>(root)) {}

AssetDatabase::AssetDatabase(World& world, std::unique_ptr<AssetSource> source)
    : world_(&world), source_(std::move(source)) {}

// Prefab templates live in a scene and the entries only refer to them, so they have to be
// destroyed explicitly. Data assets are owned by their entries and go with them.
AssetDatabase::~AssetDatabase() {
    std::vector<Ref<SceneObject>> roots;
    for (auto& [path, entry] : files_) roots.push_back(entry.prefab);
    DestroyTemplates(roots);
}

// Destroys the given roots, skipping references that are empty or no longer resolve, then sweeps
// once at the end. Only the scene of the last root found is swept, so the roots are expected to
// share one scene.
void AssetDatabase::DestroyTemplates(const std::vector<Ref<SceneObject>>& roots) {
    // Template roots resolve only while their scene exists, so a world that went first is fine.
    Scene* scene = nullptr;
    for (const Ref<SceneObject>& root : roots) {
        if (SceneObject* object = root.Get()) {
            scene = &object->scene();
            scene->Destroy(*object);
        }
    }
    if (scene) scene->RemoveDestroyed();
}

// Ends a load. With keep set, only the work lists are cleared; otherwise the files this load added
// lose their objects, even those that had no problem themselves, since they may refer to something
// that failed.
void AssetDatabase::Finish(bool keep) {
    std::vector<std::string> touched;
    touched.swap(newFiles_);
    pendingValues_.clear();
    if (keep) return;
    std::vector<Ref<SceneObject>> roots;
    for (const std::string& path : touched) {
        const auto found = files_.find(path);
        if (found != files_.end()) roots.push_back(found->second.prefab);
    }
    DestroyTemplates(roots);
    for (const std::string& path : touched) {
        const auto found = files_.find(path);
        if (found == files_.end()) continue;
        FileEntry& entry = found->second;
        // The entry may outlive this loop as a failed one, so it must not hold on to the template
        // or to unread values.
        entry.prefab = nullptr;
        entry.pendingValues.reset();
        entry.dataAsset.reset();
        // A file with problems stays failed; one that was only part of a failed load may be
        // loaded again later.
        if (entry.state != FileState::Failed) files_.erase(found);
    }
    // Runs after the objects are gone, because a record is dropped when its handle no longer
    // resolves. The shift recovers the slot and the narrowing cast keeps the generation, undoing
    // Key. The three tables below are cleaned the same way.
    std::erase_if(locations_, [](const auto& item) {
        return HandleTable::Resolve({static_cast<std::uint32_t>(item.first >> 32), static_cast<std::uint32_t>(item.first)}) == nullptr;
    });
    std::erase_if(origins_, [](const auto& item) {
        return HandleTable::Resolve({static_cast<std::uint32_t>(item.first >> 32), static_cast<std::uint32_t>(item.first)}) == nullptr;
    });
    std::erase_if(standInCauses_, [](const auto& item) {
        return HandleTable::Resolve({static_cast<std::uint32_t>(item.first >> 32), static_cast<std::uint32_t>(item.first)}) == nullptr;
    });
    std::erase_if(fieldLines_, [](const auto& item) {
        return HandleTable::Resolve({static_cast<std::uint32_t>(item.first >> 32), static_cast<std::uint32_t>(item.first)}) == nullptr;
    });
}

std::optional<std::string> AssetDatabase::Normalize(std::string_view path, LoadReport& report) const {
    std::string why;
    std::optional<std::string> normalized = AssetPath::Normalize(path, why);
    if (!normalized) report.Add({std::string(path), 0, {}, {}, why});
    return normalized;
}

// Returns true only if the settings were read without adding a problem to the report.
bool AssetDatabase::LoadProject(LoadReport& report) {
    const std::size_t before = report.Revision();
    std::string error;
    const std::unique_ptr<JsonDocument> document = ReadDocument(ProjectSettings::FileName, report, error);
    if (!document) {
        // An empty error means the text was read but gave no document; JsonDocument::Parse was
        // handed the report for that case.
        if (!error.empty()) report.Add({ProjectSettings::FileName, 0, {}, {}, error});
        return false;
    }
    project_ = ProjectSettings::Read(*document, report);
    // Applied even if Read reported problems; the return value tells the caller about those.
    project_.ApplyLayers();
    return report.Revision() == before;
}

// Returns null in two ways: with error set when the source has no text for the path, and with
// error left as it was when the text does not parse. Callers use the difference to decide whether
// they still have to say something.
std::unique_ptr<JsonDocument> AssetDatabase::ReadDocument(const std::string& path, LoadReport& report,
                                                          std::string& error) const {
    AssetSource::ReadResult read = source_->Read(path);
    if (!read.text) {
        error = read.error;
        return nullptr;
    }
    return JsonDocument::Parse(path, *read.text, report);
}

// For a scene both pointers are null, and for the other kinds at most one is set. The pointers
// stay good only while the entry keeps its objects.
LoadedAsset AssetDatabase::AsLoaded(const std::string& path, const FileEntry& entry) {
    return {entry.kind, path, entry.dataAsset.get(), entry.prefab.Get()};
}

AssetDatabase::Lookup AssetDatabase::FindAny(const std::string& path, LoadReport& report) {
    const auto found = files_.find(path);
    if (found == files_.end()) return LoadFile(path, report);
    const FileEntry& entry = found->second;
    // A failed file is not read again: the stored reason is returned without adding anything to
    // the report.
    if (entry.state == FileState::Failed) return {std::nullopt, entry.failure, entry.cause};
    // A file still loading is found too: files may refer to each other.
    return {AsLoaded(path, entry), {}};
}

AssetDatabase::Lookup AssetDatabase::Find(const std::string& path, LoadReport& report) {
    Lookup found = FindAny(path, report);
    if (found.asset && found.asset->kind == AssetKind::Scene) {
        return {std::nullopt, Quote(path) + " is a scene; scenes cannot be referred to"};
    }
    return found;
}

// Finds a prefab that is about to be copied. This is stricter than Find, which also returns files
// still being loaded: a copy of a half-finished prefab would miss children or values.
AssetDatabase::Lookup AssetDatabase::FindForInstance(const std::string& path, LoadReport& report) {
    // Checked before Find, which would return the unfinished file as if nothing were wrong. If a
    // holds a copy of b and b a copy of a, loading_ is [a, b] when a is asked for again, and the
    // message shows a -> b -> a.
    const auto loading =
        std::find_if(loading_.begin(), loading_.end(), [&path](const LoadingStep& step) { return step.path == path; });
    if (loading != loading_.end()) return {std::nullopt, CycleThrough(loading, path)};
    Lookup found = Find(path, report);
    if (found.asset && found.asset->kind != AssetKind::Prefab) {
        return {std::nullopt, Quote(path) + " is a data asset, not a prefab"};
    }
    // A copy needs the whole prefab, field values included.
    if (found.asset && !ReadValues(path, report)) return {std::nullopt, files_.at(path).failure, files_.at(path).cause};
    return found;
}

// Describes the cycle from the step that is asked for again, leaving out the steps that merely led
// there: with [a, b, c] in progress and b requested, the chain is b -> c -> b.
std::string AssetDatabase::CycleThrough(std::vector<LoadingStep>::const_iterator from, const std::string& path) const {
    std::string chain;
    bool throughValues = false;
    for (auto it = from; it != loading_.cend(); ++it) {
        chain += it->path + " -> ";
        throughValues = throughValues || it->readingValues;
    }
    chain += path;
    // Only copies inside copies: the copy would have to contain itself.
    if (!throughValues) return "cycle of prefab instances: " + chain;
    // The prefab's own field values lead to this copy of it, so neither can be finished first.
    return "cycle of prefab instances and references: " + chain + " (" + Quote(path) +
           " needs this file to finish its values, and a copy of it needs them finished)";
}

// First step of loading. The entry joins files_ before the file is read, so that a file reached
// from here that refers back finds it instead of loading it again. The reference to the entry is
// held while nested loads insert more, so files_ must be a container that keeps references valid
// on insertion.
AssetDatabase::Lookup AssetDatabase::LoadFile(const std::string& path, LoadReport& report) {
    // Refused before anything is recorded: the path gets no entry, so it can still be loaded later
    // from a shallower place. With 64 files in progress, the next one is turned away.
    if (loading_.size() >= MaxNesting) {
        return {std::nullopt, Quote(path) + ": files bring in other files more than " + std::to_string(MaxNesting) + " deep"};
    }
    // Listed before anything can fail, so that Finish can undo the entry whatever happens below.
    newFiles_.push_back(path);
    FileEntry& entry = files_[path];
    const std::string failed = Quote(path) + " failed to load";
    // The revision shows whether problems were added since this point; the count marks where this
    // file's share of the report begins, for finding the cause.
    const std::size_t before = report.Revision();
    const std::size_t count = report.Count();

    std::string error;
    std::unique_ptr<JsonDocument> document = ReadDocument(path, report, error);
    if (!document) {
        // A file that is not there is the problem of the place that names it: no cause of its own.
        MarkFailed(path, entry, report, count);
        // MarkFailed has just stored the general text, so the source's own message has to be put
        // in after it.
        entry.failure = error.empty() ? failed : error;
        return {std::nullopt, entry.failure, entry.cause};
    }
    const json& root = document->root();
    if (!root.is_object()) {
        report.Add({path, document->LineOf(root), {}, {}, "expected an object (a prefab, a data asset or a scene), got " +
                                                              DescribeJsonValue(root)});
        MarkFailed(path, entry, report, count);
        return {std::nullopt, failed, entry.cause};
    }
    entry.kind = KindOf(root);
    // A scene is only recognised here. No objects are made and no values are left pending, so it
    // counts as loaded at once.
    if (entry.kind == AssetKind::Scene) {
        entry.state = FileState::Loaded;
        return {AsLoaded(path, entry), {}};
    }

    auto pending = std::make_unique<PendingValues>();
    // The step is on the stack only while objects are being made; false marks it as the first
    // step, which CycleThrough uses to word its message.
    loading_.push_back({path, false});
    if (entry.kind == AssetKind::DataAsset) {
        MakeDataAsset(*document, entry, report);
    } else {
        pending->loader = std::make_unique<PrefabLoader>(*this, *document, report);
        // The root is handed over through a callback rather than a return value, so the entry can
        // know it while the tree is still being built, for files that refer back to this one.
        pending->loader->BuildPrefabTree(AssetPath::Stem(path), [&entry](SceneObject& made) { entry.prefab = made; });
    }
    loading_.pop_back();

    // Values are read even when the first step had problems, so that all of them are reported.
    pending->document = std::move(document);
    entry.pendingValues = std::move(pending);
    pendingValues_.push_back(path);
    // The report is shared with nested loads, so a problem in a file brought in from here fails
    // this file too. Without problems the state is still not Loaded: ReadValues sets that.
    if (report.Revision() != before) {
        MarkFailed(path, entry, report, count);
        return {std::nullopt, failed, entry.cause};
    }
    return {AsLoaded(path, entry), {}};
}

// Second step of loading, run at most once per file. The path must already have an entry, since
// at() throws otherwise. Returns whether the file is usable.
bool AssetDatabase::ReadValues(const std::string& path, LoadReport& report) {
    FileEntry& entry = files_.at(path);
    // Nothing pending means the values were read before, are being read further up the call stack,
    // or never existed, as for a scene. The answer is then whether the file has failed so far.
    if (!entry.pendingValues) return entry.state != FileState::Failed;
    // Taken out of the entry before reading starts, so that a request for the same file during the
    // reading does not begin it a second time.
    const std::unique_ptr<PendingValues> pending = std::move(entry.pendingValues);
    const std::size_t before = report.Revision();
    const std::size_t count = report.Count();
    loading_.push_back({path, true});
    if (pending->loader) {
        pending->loader->ApplyPrefabValues();
    } else if (entry.dataAsset) {
        // A data asset that could not be made has no object to fill, so neither branch runs for
        // it.
        ReadDataAssetValues(*pending->document, *entry.dataAsset, entry.typeName, report);
    }
    loading_.pop_back();
    // The first step already failed. Its values were read only to report their problems, and the
    // failure and cause recorded then stay.
    if (entry.state == FileState::Failed) return false;
    if (report.Revision() != before) {
        MarkFailed(path, entry, report, count);
        return false;
    }
    entry.state = FileState::Loaded;
    return true;
}

void AssetDatabase::ReadPendingValues(LoadReport& report) {
    // Reading values may reach further files, which join the end of the list.
    for (std::size_t i = 0; i < pendingValues_.size(); ++i) {
        // A copy, because the list can grow during ReadValues and a reference into it would dangle
        // after a reallocation. The loop uses an index for the same reason.
        const std::string path = pendingValues_[i];
        // Files whose values FindForInstance already needed are finished by now and return at
        // once.
        ReadValues(path, report);
    }
    pendingValues_.clear();
}

// Makes the object and sets its name and path, but leaves its field values for
// ReadDataAssetValues. On an early return entry.dataAsset stays null and the problem is in the
// report.
void AssetDatabase::MakeDataAsset(const JsonDocument& document, FileEntry& entry, LoadReport& report) {
    const json& root = document.root();
    const std::string& path = document.file();
    auto error = [&](const json& at, const std::string& field, const std::string& message) {
        report.Add({path, document.LineOf(at), {}, field, message});
    };
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() != "asset" && it.key() != "name" && it.key() != "fields") {
            error(it.value(), it.key(),
                  "unknown key" + ClosestNames::HintAfter(it.key(), {"asset", "name", "fields"}) +
                      " (a data asset has: asset, name, fields)");
        }
    }
    // The key is there: KindOf picks DataAsset only for a root that contains it.
    const json& typeName = root["asset"];
    if (!typeName.is_string()) return error(typeName, "asset", "expected the name of a data asset type");
    const TypeInfo* type = TypeRegistry::Find(typeName.get<std::string>());
    if (!type || type->category != TypeCategory::DataAsset || !type->create) {
        return error(typeName, "asset",
                     type && type->category == TypeCategory::Component
                         ? Quote(typeName.get<std::string>()) + " is a component type: components belong in prefabs"
                         : "unknown data asset type " + Quote(typeName.get<std::string>()));
    }
    std::unique_ptr<Object> made;
    // The constructor of a data asset type may throw; this turns the exception into a problem of
    // the file instead of letting it end the load.
    try {
        made = type->create();
    } catch (const std::exception& failure) {
        return error(typeName, "asset", std::string("could not be made: ") + failure.what());
    }
    auto* asset = dynamic_cast<DataAsset*>(made.get());
    if (!asset) return error(typeName, "asset", "unknown data asset type " + Quote(typeName.get<std::string>()));
    // Ownership passes to the entry only after the cast succeeded; until then an early return
    // frees the object through made.
    made.release();
    entry.dataAsset.reset(asset);
    entry.typeName = type->name;
    asset->assetPath(path);
    // The file's stem is the default name, replaced below if the file gives a valid one.
    asset->name(AssetPath::Stem(path));
    Remember(*asset, {path, document.LineOf(root), {}});

    if (const auto name = root.find("name"); name != root.end()) {
        if (name->is_string()) {
            asset->name(name->get<std::string>());
        } else {
            error(*name, "name", "expected a name, got " + DescribeJsonValue(*name));
        }
    }
    // Only the lines are recorded here, for later messages. A "fields" value that is not an object
    // is passed over, and reaches the FieldReader in the second step.
    if (const auto fieldValues = root.find("fields"); fieldValues != root.end() && fieldValues->is_object()) {
        for (auto it = fieldValues->begin(); it != fieldValues->end(); ++it) {
            RememberField(*asset, it.key(), it.value(), document);
        }
    }
}

void AssetDatabase::ReadDataAssetValues(const JsonDocument& document, DataAsset& asset, const std::string& typeName,
                                        LoadReport& report) {
    const json& root = document.root();
    const auto fieldValues = root.find("fields");
    // Without "fields" the asset keeps the values its constructor gave it.
    if (fieldValues == root.end()) return;
    FieldList fields;
    asset.Describe(fields);
    // References in the values are resolved through this database, so reading one asset can load
    // further files.
    AssetReferences references(*this, report);
    FieldReader reader(document, report, references, {});
    reader.ReadFields(*fieldValues, fields, typeName);
}

// Returns null with a problem in the report if the path is bad, the load fails or the file holds
// another kind. The database keeps ownership of the asset.
DataAsset* AssetDatabase::LoadDataAsset(std::string_view path, LoadReport& report) {
    const std::optional<LoadedAsset> asset = LoadAsset(path, report);
    if (!asset) return nullptr;
    if (!asset->dataAsset) {
        ReportOtherKind(*asset, AssetKind::DataAsset, report);
        return nullptr;
    }
    return asset->dataAsset;
}

SceneObject* AssetDatabase::LoadPrefab(std::string_view path, LoadReport& report) {
    const std::optional<LoadedAsset> asset = LoadAsset(path, report);
    if (!asset) return nullptr;
    if (!asset->prefab) {
        ReportOtherKind(*asset, AssetKind::Prefab, report);
        return nullptr;
    }
    return asset->prefab;
}

// Loads the file and everything it reaches, or nothing. Called during another load, its
// transaction ends nothing, so the asset may come back with its values still unread.
std::optional<LoadedAsset> AssetDatabase::LoadAsset(std::string_view path, LoadReport& report) {
    const std::optional<std::string> normalized = Normalize(path, report);
    if (!normalized) return std::nullopt;
    const std::size_t before = report.Revision();
    Lookup found;
    {
        // The block must close before the result is looked at: the transaction's end reads the
        // pending values and may destroy what was found, leaving the pointers in found dangling.
        Transaction transaction(*this, report);
        found = FindAny(*normalized, report);
    }
    if (!found.asset) {
        // Say why nothing came back, unless the file's own problems already do.
        if (report.Revision() == before) {
            report.Add({*normalized, 0, {}, {}, found.error, found.cause, AssetError::Because(found.cause)});
        }
        return std::nullopt;
    }
    // A load that failed as a whole took this file back out with it.
    if (report.Revision() != before) return std::nullopt;
    return found.asset;
}

void AssetDatabase::ReportWrongType(std::string_view path, const DataAsset& asset, LoadReport& report) const {
    const TypeInfo* type = TypeOf(asset);
    report.Add({std::string(path), 0, {}, {},
                "the data asset is " + (type ? "a " + type->name : std::string("of another type")) +
                    ", not of the type asked for"});
}

// Stores what later requests for this path are told. The cause is looked for among the problems
// added after count, so count must be taken before the file's work begins.
void AssetDatabase::MarkFailed(const std::string& path, FileEntry& entry, const LoadReport& report, std::size_t count) {
    entry.state = FileState::Failed;
    entry.failure = Quote(path) + " failed to load";
    entry.cause = report.CauseSince(count, path);
}

// Causes remembered for scenes come first, as they are kept apart from files_. Empty if the path
// is not known to have failed.
std::string AssetDatabase::CauseOf(std::string_view path) const {
    if (const auto scene = sceneCauses_.find(path); scene != sceneCauses_.end()) return scene->second;
    const auto found = files_.find(path);
    return found != files_.end() && found->second.state == FileState::Failed ? found->second.cause : std::string();
}

void AssetDatabase::RememberOrigin(const Object& copy, const Object& original) {
    origins_[Key(copy)] = Ref<Object>(original);
}

// Null if the object was not recorded as a copy, or if its original no longer exists.
const Object* AssetDatabase::OriginOf(const Object& copy) const {
    const auto origin = origins_.find(Key(copy));
    return origin == origins_.end() ? nullptr : origin->second.Get();
}

std::string AssetDatabase::InheritedFrom(const Object& object, std::string_view field) const {
    const auto writtenHere = [this](const Object& written, std::string_view name) -> std::optional<int> {
        const auto lines = fieldLines_.find(Key(written));
        return lines == fieldLines_.end() ? std::nullopt : lines->second.Find(name);
    };
    if (field.empty() || writtenHere(object, field)) return {};
    // Copies of copies: the nearest prefab up the chain that wrote the value.
    const Object* at = &object;
    // The limit makes the walk end even if the recorded origins formed a circle.
    for (std::size_t depth = 0; depth < MaxNesting; ++depth) {
        const auto origin = origins_.find(Key(*at));
        if (origin == origins_.end() || !origin->second) return {};
        at = origin->second.Get();
        if (const std::optional<int> line = writtenHere(*at, field)) {
            const auto location = locations_.find(Key(*at));
            if (location == locations_.end()) return {};
            return location->second.file + ":" + std::to_string(*line);
        }
    }
    return {};
}

void AssetDatabase::RememberStandIn(const SceneObject& object, std::string cause) {
    // An empty cause is not stored, because StandInCause stops at the first entry it meets and
    // would then never reach a parent's real cause.
    if (!cause.empty()) standInCauses_[Key(object)] = std::move(cause);
}

void AssetDatabase::RememberSceneFailure(const std::string& path, std::string cause) {
    sceneCauses_[path] = std::move(cause);
}

std::string AssetDatabase::StandInCause(const SceneObject& object) const {
    for (const Transform* at = &object.transform(); at; at = at->parent()) {
        const auto found = standInCauses_.find(Key(at->sceneObject()));
        if (found != standInCauses_.end()) return found->second;
    }
    return {};
}

// Looks only at files_; causes stored by RememberSceneFailure do not count here, unlike in
// CauseOf.
bool AssetDatabase::HasFailed(std::string_view path) const {
    const auto found = files_.find(path);
    return found != files_.end() && found->second.state == FileState::Failed;
}

std::vector<LoadedAsset> AssetDatabase::Loaded() const {
    std::vector<LoadedAsset> loaded;
    for (const auto& [path, entry] : files_) {
        // Files whose values are still pending are skipped as well, since they become Loaded only
        // in ReadValues.
        if (entry.state != FileState::Loaded || entry.kind == AssetKind::Scene) continue;
        loaded.push_back(AsLoaded(path, entry));
    }
    return loaded;
}

// A prefab is matched by its root alone: a child of the template, or a copy of it, gives an empty
// path.
std::string AssetDatabase::PathOf(const Object& object) const {
    if (const auto* asset = dynamic_cast<const DataAsset*>(&object)) return asset->assetPath();
    for (const auto& [path, entry] : files_) {
        if (entry.prefab.Get() == &object) return path;
    }
    return {};
}

// Falls back to the line of the whole object when no line is recorded for the field, and returns
// nothing for an object with no recorded location.
std::optional<SourceLocation> AssetDatabase::Locate(const Object& object, std::string_view field) const {
    const auto found = locations_.find(Key(object));
    if (found == locations_.end()) return std::nullopt;
    SourceLocation location = found->second;
    if (!field.empty()) {
        const auto lines = fieldLines_.find(Key(object));
        if (lines != fieldLines_.end()) {
            if (const std::optional<int> line = lines->second.Find(field)) location.line = *line;
        }
    }
    return location;
}

const TypeInfo* AssetDatabase::TypeOf(const Object& object) const {
    if (const auto* component = dynamic_cast<const Component*>(&object)) return &component->GetType();
    if (const auto* asset = dynamic_cast<const DataAsset*>(&object)) {
        for (const auto& [path, entry] : files_) {
            if (entry.dataAsset.get() == asset) return TypeRegistry::Find(entry.typeName);
        }
        // Made in code: the most specific registered type it is an instance of.
        for (const TypeInfo* type : TypeRegistry::All()) {
            // The first match is returned, so this relies on TypeRegistry::All listing derived
            // types before their bases.
            if (type->category == TypeCategory::DataAsset && type->isInstance && type->isInstance(object)) return type;
        }
    }
    return nullptr;
}

void AssetDatabase::Remember(const Object& object, SourceLocation location) { locations_[Key(object)] = std::move(location); }

void AssetDatabase::RememberField(const Object& object, std::string_view fieldPath, const Json& value,
                                  const JsonDocument& document) {
    // The object's table of lines is created with its first recorded field.
    fieldLines_[Key(object)].Record(fieldPath, value, document);
}

}  // namespace engine
