// The resources-folder loader.
//
// Sections: module start and disposal, asset loads, JSON loads, the worker thread, the
// result pump.

#include "core/assets/VuUnityResourceAssetLoader.h"

#include <chrono>

#include "core/base/VuLogger.h"
#include "core/text/VuTextTools.h"
#include "core/loader/HexlingLoader.h"
#include "engine/resources/TextAsset.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/frame/Time.h"
#include "core/unity/UnityCapabilities.h"
#include "core/reflection/VuReflectionTools.h"

// Serves assets, JSON data and sprites from the engine's resources folder through the load and
// parse functions that each requested type carries. An asynchronous JSON request passes through a
// text load on the main thread, the pending queue, a parse on the worker and the completed queue,
// from which the pump calls back on the main thread. One mutex guards both queues and the worker's
// serializer; it is held to move tasks, not while parsing or calling back. This path needs
// LoadModule to have run, and Dispose ends it. Sprite requests reuse the asset loads, asking the
// atlas first and then searching by name.
ZEPH_REGISTER_TYPE(Hexling::Unity::VuUnityResourceAssetLoader, "Hexling.Unity.VuUnityResourceAssetLoader",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::ILoadableModuleWithSettings,
                                        Hexling::Core::IAssetLoader, Hexling::Core::IJsonDataLoader,
                                        Hexling::Core::IDisposable>{});
namespace Hexling::Unity {

using Hexling::Core::VuAssetLoader;
using Hexling::Core::VuLogger;
using Hexling::Core::VuTextTools;

namespace {
// Seconds between two results handed out by the pump.
constexpr float kPumpInterval = 0.1f;
// Pause after each worker round. It also delays shutdown: a join may wait for the current parse
// plus this sleep.
constexpr auto kWorkerSleep = std::chrono::milliseconds(10);
}  // namespace

// ---- module start and disposal ----

VuUnityResourceAssetLoader::VuUnityResourceAssetLoader() = default;

// The token goes first, so a pump or text load that resumes later finds it expired before it
// touches a member. The worker uses members directly and must therefore be joined before they are
// destroyed.
VuUnityResourceAssetLoader::~VuUnityResourceAssetLoader() {
    m_alive.reset();
    StopWorker();
}

// Can start the module again after Dispose, since the token, the pump and the thread are each set
// up anew here.
Engine::Routine VuUnityResourceAssetLoader::LoadModule(Hexling::Core::LoadModuleContext& context) {
    // Testing the asset registry is enough to prevent a second entry, because both roles are
    // registered together.
    if (!VuAssetLoader::HoldsAssetLoader(this)) {
        // Registered weakly: the registry entry lapses when this object is destroyed.
        VuAssetLoader::RegisterAssetLoader(std::shared_ptr<IAssetLoader>(m_registration, static_cast<IAssetLoader*>(this)));
        VuAssetLoader::RegisterJsonDataLoader(
            std::shared_ptr<IJsonDataLoader>(m_registration, static_cast<IJsonDataLoader*>(this)));
    }
    // Dispose leaves the token null. A restart makes a new one, so text loads begun before the
    // disposal still see their own token as expired.
    if (!m_alive) m_alive = std::make_shared<bool>(true);
    m_pump = StartCoroutine(ResultPump(m_alive));
    if (!jsonThread.joinable()) {
        // Set before the thread starts: the worker tests this flag first and would end at once if
        // it were still false.
        helperThreadAlive.store(true, std::memory_order_seq_cst);
        jsonThread = std::thread([this] { WorkerLoop(); });
    }
    context.isSuccessful = true;
    co_return;
}

void VuUnityResourceAssetLoader::Dispose() {
    VuNonBehaviourSingletonModule<VuUnityResourceAssetLoader>::Dispose();
    // Reset before the worker is stopped, so a text load that finishes later cannot queue work for
    // a thread that has gone.
    m_alive.reset();  // the pump and pending text loads see this and stop
    if (auto* loader = HexlingLoader::Get(); loader && m_pump) loader->StopCoroutine(m_pump);
    m_pump = {};
    StopWorker();
}

// Can be called repeatedly: the destructor after Dispose finds no thread to join and merely clears
// the queues again.
void VuUnityResourceAssetLoader::StopWorker() {
    if (jsonThread.joinable()) {
        helperThreadAlive.store(false, std::memory_order_seq_cst);
        // Joined without holding the mutex, which the worker may need to finish its round; holding
        // it here would deadlock. The queues are cleared after the join because a parse under way
        // can still add one last result.
        jsonThread.join();
    }
    std::lock_guard guard(jsonQueueMutex);
    pendingJsonTasks.clear();
    completedJsonTasks.clear();
}

bool VuUnityResourceAssetLoader::workerRunning() const {
    return jsonThread.joinable() && helperThreadAlive.load(std::memory_order_seq_cst);
}

// A task being parsed is in neither queue, so both counts can be 0 while the worker is still busy.
int VuUnityResourceAssetLoader::pendingTaskCount() const {
    std::lock_guard guard(jsonQueueMutex);
    return static_cast<int>(pendingJsonTasks.size());
}

int VuUnityResourceAssetLoader::completedTaskCount() const {
    std::lock_guard guard(jsonQueueMutex);
    return static_cast<int>(completedJsonTasks.size());
}

// ---- asset loads ----

bool VuUnityResourceAssetLoader::CanLoadAsset(std::string_view, const AssetType& type, const AssetLoadOptions&) {
    // The path is not examined, so a request of an accepted type stays with this loader even when
    // nothing exists at the path.
    return type.isEngineObject || type.isText;
}

Hexling::Core::AssetObject VuUnityResourceAssetLoader::LoadAsset(std::string_view path, const AssetType& type,
                                                                 const AssetLoadOptions& options) {
    // The fallback replaces a load that throws. A load that merely finds nothing returns its empty
    // result unchanged.
    try {
        if (!type.loadResource) return {};  // plain text: the resources folder gives none
        return type.loadResource(path);
    } catch (const std::exception& e) {
        VuLogger::LogException(e);
        return VuAssetLoader::GetFallback(type, options);
    }
}

void VuUnityResourceAssetLoader::LoadAssetAsync(std::string_view path, const AssetType& type, UntypedLoadCallback callback,
                                                const AssetLoadOptions& options) {
    if (!HexlingLoader::Get()) {
        // No scene object to run the load on: answer synchronously so the callback still comes once.
        auto result = LoadAsset(path, type, options);
        if (callback) callback(std::move(result));
        return;
    }
    // The path is copied because the caller's view may be gone when the routine resumes. The type
    // is passed by reference and must outlive the load.
    StartCoroutine(LoadAssetAsyncCoroutine(std::string(path), type, std::move(callback), options));
}

Engine::Routine VuUnityResourceAssetLoader::LoadAssetAsyncCoroutine(std::string path, const AssetType& type,
                                                                    UntypedLoadCallback callback, AssetLoadOptions options) {
    (void)options;  // the asynchronous form does not use the fallback
    if (!type.loadResourceAsync) {
        if (callback) callback(AssetObject{});
        co_return;
    }
    AssetObject loaded;
    // The lambda writes to a local of this suspended routine, which stays valid until the nested
    // load has finished. If no result was delivered, the callback receives an empty object.
    co_yield type.loadResourceAsync(path, [&loaded](AssetObject result) { loaded = std::move(result); });
    if (callback) callback(std::move(loaded));
}

// ---- JSON loads ----

bool VuUnityResourceAssetLoader::CanLoadJson(std::string_view, const AssetType&, const AssetLoadOptions&) {
    // Whether a serializer is set decides alone; without one the front door moves on to its next
    // loader.
    return VuTextTools::jsonSerializer != nullptr;
}

Hexling::Core::AssetObject VuUnityResourceAssetLoader::LoadJsonData(std::string_view path, const AssetType& type,
                                                                    const AssetLoadOptions& options) {
    try {
        const auto serializer = VuTextTools::jsonSerializer;
        if (!serializer) {
            VuLogger::LogError("[VuUnityAssetLoader] There is no IJsonSerializer provided in VuTextTools.");
            return VuAssetLoader::GetFallback(type, options);
        }
        // Goes through the virtual LoadAsset, so a derived class that overrides it also changes
        // where the JSON text comes from.
        auto text = LoadAsset(path, AssetType::Of<Engine::TextAsset>(), options).As<Engine::TextAsset>();
        // An absent or empty text gives the fallback without reaching the parser.
        if (!text || text->text().empty() || !type.readJson) return VuAssetLoader::GetFallback(type, options);
        return type.readJson(*serializer, text->text());
    } catch (const std::exception& e) {
        VuLogger::LogException(e);
        return VuAssetLoader::GetFallback(type, options);
    }
}

void VuUnityResourceAssetLoader::LoadJsonDataAsync(std::string_view path, const AssetType& type,
                                                   UntypedLoadCallback callback, const AssetLoadOptions& options) {
    // Without a worker, a queued task would never be parsed, so the request is answered before
    // this call returns.
    if (!workerRunning()) {
        auto result = LoadJsonData(path, type, options);
        if (callback) callback(std::move(result));
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    const AssetType* requested = &type;
    LoadAssetAsync(
        path, AssetType::Of<Engine::TextAsset>(),
        [this, alive, requested, callback = std::move(callback), options](AssetObject loaded) mutable {
            // Must stay ahead of any use of members, since the object itself may already be
            // destroyed. In that case the callback is not called.
            if (alive.expired()) return;  // disposed meanwhile: results are dropped
            auto text = loaded.As<Engine::TextAsset>();
            std::optional<std::string> source;
            if (text) source = text->text();
            ParseJsonDataAsync(source, *requested, std::move(callback), options);
        },
        options);
}

void VuUnityResourceAssetLoader::ParseJsonDataAsync(const std::optional<std::string>& jsonSource, const AssetType& type,
                                                    UntypedLoadCallback callback, const AssetLoadOptions& options) {
    // Looked up now, on the calling thread, because the task carries the fallback but not the
    // options.
    AssetObject fallback = VuAssetLoader::GetFallback(type, options);
    if (!jsonSource || jsonSource->empty()) {
        if (callback) callback(std::move(fallback));
        return;
    }
    std::lock_guard guard(jsonQueueMutex);
    m_workerSerializer = VuTextTools::jsonSerializer;  // handed over under the lock, read by the worker
    // The task keeps the address of the type, not a copy, so the type must stay valid until the
    // worker has parsed the text.
    pendingJsonTasks.push_back(DeserializeJsonTask{*jsonSource, std::move(callback), &type, {}, std::move(fallback)});
}

// ---- the worker thread ----

void VuUnityResourceAssetLoader::WorkerLoop() {
    // Each round takes at most one task from the front. With a single worker, results therefore
    // finish in the order in which their texts were queued.
    while (helperThreadAlive.load(std::memory_order_seq_cst)) {
        std::optional<DeserializeJsonTask> task;
        std::shared_ptr<const Hexling::Core::IJsonSerializer> serializer;
        {
            std::lock_guard guard(jsonQueueMutex);
            // This local share keeps the serializer alive during the parse, even if the main
            // thread hands over another one meanwhile.
            serializer = m_workerSerializer;
            // Tasks stay queued while no serializer has been handed over.
            if (serializer && !pendingJsonTasks.empty()) {
                task = std::move(pendingJsonTasks.front());
                pendingJsonTasks.pop_front();
            }
        }
        if (task) {
            // Parsed outside the lock, so a long text does not block the main thread when it
            // queues more work or the pump collects results.
            try {
                task->result = task->deserializeType->readJson ? task->deserializeType->readJson(*serializer, task->jsonSource)
                                                               : task->fallback;
            } catch (...) {
                task->result = task->fallback;  // malformed JSON: the fallback, silently
            }
            std::lock_guard guard(jsonQueueMutex);
            completedJsonTasks.push_back(std::move(*task));
        }
        std::this_thread::sleep_for(kWorkerSleep);
    }
}

// ---- the result pump ----

Engine::Routine VuUnityResourceAssetLoader::ResultPump(std::weak_ptr<bool> alive) {
    for (;;) {
        // Tested after each wait and before the mutex is touched, since the loader may have been
        // destroyed while the pump slept.
        if (alive.expired()) co_return;
        std::optional<DeserializeJsonTask> task;
        {
            std::lock_guard guard(jsonQueueMutex);
            // One result per round: with five finished at once, the first is delivered immediately
            // and the fifth about 0.4 s of game time later.
            if (!completedJsonTasks.empty()) {
                task = std::move(completedJsonTasks.front());
                completedJsonTasks.pop_front();
            }
        }
        if (task && task->callback) {
            // Called after the lock is released, because a callback may request more JSON, which
            // locks the same non-recursive mutex. Catching the exception keeps one failing
            // callback from ending the pump for later results.
            try {
                task->callback(std::move(task->result));
            } catch (const std::exception& e) {
                VuLogger::LogException(e);
            }
        }
        // Releases the callback and whatever it captured before the wait, not after it.
        task.reset();
        // 0.1 s of scaled time; while the time scale is 0, 0.1 s of real time.
        const float scaledStart = Engine::Time::time();
        const float realStart = Engine::Time::realtimeSinceStartup();
        // At time scale 0.5 the wait lasts 0.2 s of real time. If the game pauses after 0.04 s of
        // scaled time, the second test ends the wait once 0.1 s of real time has passed since its
        // start. The lambda captures two numbers and not the loader, so it can outlive it.
        co_yield Engine::WaitUntil([scaledStart, realStart] {
            if (Engine::Time::time() - scaledStart >= kPumpInterval) return true;
            return Engine::Time::timeScale() == 0.0f && Engine::Time::realtimeSinceStartup() - realStart >= kPumpInterval;
        });
    }
}

// ---- sprites ----

namespace {
// Lower-casing without the process locale: sprite names are ASCII identifiers in the data.
std::string AsciiLower(std::string_view text) {
    // Bytes outside A to Z stay as they are, so "Icon_A1" becomes "icon_a1".
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}
}  // namespace

std::shared_ptr<Engine::Sprite> VuUnityResourceAssetLoader::LoadSprite(std::string_view spritePath, const AssetLoadOptions& options) {
    if (const auto at = spritePath.find(SPRITE_ATLAS_DELIMITERS); at != std::string_view::npos)
        return LoadSprite(spritePath.substr(at + 1), spritePath.substr(0, at), options);
    return LoadAsset(spritePath, AssetType::Of<Engine::Sprite>(), options).As<Engine::Sprite>();
}

// The options are not used here: a sprite found neither way is returned as null.
std::shared_ptr<Engine::Sprite> VuUnityResourceAssetLoader::LoadSprite(std::string_view atlasPath, std::string_view spriteName,
                                                                       const AssetLoadOptions&) {
    if (UnityCapabilities::supportsSpriteAtlases() && ResolveAtlasType()) {
        const auto atlas = LoadAsset(atlasPath, AssetType::Of<Engine::SpriteAtlas>(), {}).As<Engine::SpriteAtlas>();
        if (auto sprite = SpriteFromAtlas(atlas, spriteName)) return sprite;
    }
    return SearchSpritesAt(atlasPath, spriteName);
}

void VuUnityResourceAssetLoader::LoadSpriteAsync(std::string_view spritePath, SpriteCallback callback, const AssetLoadOptions& options) {
    const auto at = spritePath.find(SPRITE_ATLAS_DELIMITERS);
    if (at == std::string_view::npos) {
        // An empty atlas path tells the overload below that the name is the path of a plain sprite
        // asset.
        LoadSpriteAsync(std::string_view{}, spritePath, std::move(callback), options);
        return;
    }
    LoadSpriteAsync(spritePath.substr(at + 1), spritePath.substr(0, at), std::move(callback), options);
}

void VuUnityResourceAssetLoader::LoadSpriteAsync(std::string_view atlasPath, std::string_view spriteName, SpriteCallback callback,
                                                 const AssetLoadOptions& options) {
    if (!HexlingLoader::Get()) {
        // No scene object to run on: answer now, so the callback still comes exactly once.
        auto sprite = atlasPath.empty() ? LoadAsset(spriteName, AssetType::Of<Engine::Sprite>(), options).As<Engine::Sprite>()
                                        : LoadSprite(atlasPath, spriteName, options);
        if (callback) callback(std::move(sprite));
        return;
    }
    // Both views are copied into strings, which the routine owns across its waits.
    StartCoroutine(SpriteRoutine(std::string(atlasPath), std::string(spriteName), std::move(callback), options));
}

Engine::Routine VuUnityResourceAssetLoader::SpriteRoutine(std::string atlasPath, std::string spriteName, SpriteCallback callback,
                                                          AssetLoadOptions options) {
    if (atlasPath.empty()) {
        AssetObject loaded;
        auto load = LoadAssetAsyncCoroutine(spriteName, AssetType::Of<Engine::Sprite>(), [&loaded](AssetObject o) { loaded = std::move(o); },
                                            options);
        co_yield std::move(load);
        if (callback) callback(loaded.As<Engine::Sprite>());
        co_return;
    }
    std::shared_ptr<Engine::Sprite> sprite;
    if (UnityCapabilities::supportsSpriteAtlases() && ResolveAtlasType()) {
        AssetObject atlas;
        // The base routine calls back before it ends, so the later wait passes at once. An
        // override may answer after its routine has ended, and the wait then keeps the captured
        // locals alive until it does.
        bool answered = false;
        auto load = LoadAssetAsyncCoroutine(atlasPath, AssetType::Of<Engine::SpriteAtlas>(), [&](AssetObject o) {
            atlas = std::move(o);
            answered = true;
        }, {});
        co_yield std::move(load);
        auto waitForAnswer = Engine::WaitUntil([&answered] { return answered; });
        co_yield waitForAnswer;
        sprite = SpriteFromAtlas(atlas.As<Engine::SpriteAtlas>(), spriteName);
    }
    // This search loads synchronously, even within the asynchronous request.
    if (!sprite) sprite = SearchSpritesAt(atlasPath, spriteName);
    if (callback) callback(std::move(sprite));
}

// A successful lookup is kept for later calls, while a failed one is repeated on the next call.
bool VuUnityResourceAssetLoader::ResolveAtlasType() {
    if (spriteAtlasType == nullptr) {
        spriteAtlasType = Hexling::Core::VuReflectionTools::GetTypeByName(UnityCapabilities::kSpriteAtlasTypeName, false);
        if (spriteAtlasType != nullptr) getSpriteMethod = &Engine::SpriteAtlas::GetSprite;
    }
    return spriteAtlasType != nullptr && getSpriteMethod != nullptr;
}

std::shared_ptr<Engine::Sprite> VuUnityResourceAssetLoader::SpriteFromAtlas(const std::shared_ptr<Engine::SpriteAtlas>& atlas,
                                                                            std::string_view spriteName) {
    if (!atlas || getSpriteMethod == nullptr) return nullptr;
    return ((*atlas).*getSpriteMethod)(spriteName);
}

// Null entries are skipped, and if several names differ only in case, the first in the atlas's
// order wins.
std::shared_ptr<Engine::Sprite> VuUnityResourceAssetLoader::SearchSpritesAt(std::string_view atlasPath, std::string_view spriteName) {
    const auto sheet = LoadAsset(atlasPath, AssetType::Of<Engine::SpriteAtlas>(), {}).As<Engine::SpriteAtlas>();
    if (!sheet) return nullptr;
    const std::string wanted = AsciiLower(spriteName);
    for (const auto& sprite : sheet->sprites())
        if (sprite && AsciiLower(sprite->name) == wanted) return sprite;
    return nullptr;
}

}  // namespace Hexling::Unity
