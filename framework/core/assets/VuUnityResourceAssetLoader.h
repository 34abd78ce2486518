#pragma once
// VuUnityResourceAssetLoader: the plain module that serves the asset loader front door
// from the engine's resources folder (engine assets by path, static JSON data through the
// system's JSON serializer), and sprites by "name@atlas" paths for screens and catalogues.
// A sprite is looked up in its atlas by exact name first, then among the atlas's sprites
// by name ignoring ASCII case.
//
// JSON requested asynchronously is parsed on one worker thread; a pump on the loader's scene
// object hands one finished result to its callback every 0.1 s of game time, on the main
// thread. While the time scale is 0 the pump counts real time instead, so results are not
// held back for good by a paused game. Before the module has started, asynchronous JSON
// loads are answered at once through the synchronous path. Disposal stops and joins the
// worker and drops queued results without calling back. The content-delivery loader
// derives from this class and reuses its worker, queues and pump.
// Threads: the main thread for every operation and callback; the worker only parses.

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "core/json/IJsonSerializer.h"
#include "core/assets/VuAssetLoader.h"
#include "core/loader/ILoadableModule.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "engine/frame/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"

namespace Hexling::Unity {

class VuUnityResourceAssetLoader : public Hexling::Core::VuNonBehaviourSingletonModule<VuUnityResourceAssetLoader>,
                                   public Hexling::Core::IAssetLoader,
                                   public Hexling::Core::IJsonDataLoader,
                                   public Hexling::Core::ILoadableModuleWithSettings {
public:
    using AssetObject = Hexling::Core::AssetObject;
    using AssetType = Hexling::Core::AssetType;
    using AssetLoadOptions = Hexling::Core::AssetLoadOptions;
    using UntypedLoadCallback = Hexling::Core::UntypedLoadCallback;
    using SpriteCallback = std::function<void(std::shared_ptr<Engine::Sprite>)>;

    static constexpr char SPRITE_ATLAS_DELIMITERS = '@';

    VuUnityResourceAssetLoader();
    ~VuUnityResourceAssetLoader() override;

    // Module: registers with the front door, starts the pump and the worker; done in one step.
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    void Dispose() override;  // forgets the instance, stops and joins the worker, drops queued results
    bool blockNewModulesUntilDone() const final { return true; }
    bool waitForNoModulesBeforeStarting() const final { return false; }

    // Assets.
    bool CanLoadAsset(std::string_view path, const AssetType& type, const AssetLoadOptions& options) final;
    AssetObject LoadAsset(std::string_view path, const AssetType& type, const AssetLoadOptions& options) override;
    void LoadAssetAsync(std::string_view path, const AssetType& type, UntypedLoadCallback callback,
                        const AssetLoadOptions& options) final;

    // JSON.
    bool CanLoadJson(std::string_view path, const AssetType& type, const AssetLoadOptions& options) final;
    AssetObject LoadJsonData(std::string_view path, const AssetType& type, const AssetLoadOptions& options) override;
    void LoadJsonDataAsync(std::string_view path, const AssetType& type, UntypedLoadCallback callback,
                           const AssetLoadOptions& options) override;

    // Sprites: "name@atlas" splits at the first "@"; a path without one is a sprite asset.
    std::shared_ptr<Engine::Sprite> LoadSprite(std::string_view spritePath, const AssetLoadOptions& options = {});
    std::shared_ptr<Engine::Sprite> LoadSprite(std::string_view atlasPath, std::string_view spriteName, const AssetLoadOptions& options);
    void LoadSpriteAsync(std::string_view spritePath, SpriteCallback callback, const AssetLoadOptions& options = {});   // calls back once
    void LoadSpriteAsync(std::string_view atlasPath, std::string_view spriteName, SpriteCallback callback, const AssetLoadOptions& options);

    bool workerRunning() const;     // the worker thread exists and is meant to run
    int pendingTaskCount() const;   // texts waiting for the worker
    int completedTaskCount() const; // results waiting for the pump

protected:
    struct DeserializeJsonTask {
        std::string jsonSource;
        UntypedLoadCallback callback;
        const AssetType* deserializeType = nullptr;
        AssetObject result;
        AssetObject fallback;
    };

    virtual Engine::Routine LoadAssetAsyncCoroutine(std::string path, const AssetType& type, UntypedLoadCallback callback,
                                                    AssetLoadOptions options);
    // Queues a text for the worker; an empty or absent text calls back with the fallback at once.
    void ParseJsonDataAsync(const std::optional<std::string>& jsonSource, const AssetType& type,
                            UntypedLoadCallback callback, const AssetLoadOptions& options);

    std::atomic<bool> helperThreadAlive{false};
    std::thread jsonThread;
    mutable std::mutex jsonQueueMutex;
    std::deque<DeserializeJsonTask> pendingJsonTasks;
    std::deque<DeserializeJsonTask> completedJsonTasks;

private:
    using GetSpriteMethod = std::shared_ptr<Engine::Sprite> (Engine::SpriteAtlas::*)(std::string_view) const;
    std::shared_ptr<Engine::Sprite> SpriteFromAtlas(const std::shared_ptr<Engine::SpriteAtlas>& atlas, std::string_view spriteName);
    std::shared_ptr<Engine::Sprite> SearchSpritesAt(std::string_view atlasPath, std::string_view spriteName);
    Engine::Routine SpriteRoutine(std::string atlasPath, std::string spriteName, SpriteCallback callback, AssetLoadOptions options);
    bool ResolveAtlasType();

    const void* spriteAtlasType = nullptr;          // the registry's atlas type, once looked up
    GetSpriteMethod getSpriteMethod = nullptr;      // the atlas's sprite-by-name operation, once looked up

    void WorkerLoop();
    Engine::Routine ResultPump(std::weak_ptr<bool> alive);
    void StopWorker();

    std::shared_ptr<const Hexling::Core::IJsonSerializer> m_workerSerializer;  // guarded by jsonQueueMutex
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);             // expires with the object or at disposal
    Engine::RoutineHandle m_pump;
};

}  // namespace Hexling::Unity
