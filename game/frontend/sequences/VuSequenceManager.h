#pragma once
// VuSequenceManager: the module of scripted sequences (the tutorial). It reads the sequence
// records of "StaticData/Sequences", creates one controller per record by type name, keeps
// each controller in exactly one placement (the one foreground slot, the background list, the
// ready list sorted by priority, or the other list), ticks the foreground controller every
// frame and the others one per frame in a slow pass, and keeps two sets of flags per
// controller, of which the persistent one is saved under "controllerPersistentFlagsKey".
// A scene module that lives on a kept object for the whole run. Its load must come after the
// profile's save load (controllers read their saved flags while they initialise), so the
// launch scene gives it a priority after the profile's. Trap: controller state handlers run
// re-entrantly inside the controllers' own calls; every list operation tests membership first.
// Main thread only.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/base/HashedString.h"
#include "core/loader/VuBehaviourSingletonModule.h"
#include "engine/frame/Routine.h"
#include "frontend/sequences/SequenceTypes.h"
#include "persistence/save/ISavableSystem.h"

namespace Pemble::Unity::Experimental {

class VuSequenceManager final : public Hexling::Unity::VuBehaviourSingletonModule<VuSequenceManager> {
public:
    using FlagMap = std::unordered_map<Hexling::Core::HashedString, std::vector<Hexling::Core::HashedString>, Hexling::Core::HashedStringHasher>;
    using ControllerFactory = std::function<std::unique_ptr<ISequenceController>()>;

    static constexpr const char* SEQUENCE_CONTROLLER_INIT_RESOURCE_PATH = "StaticData/Sequences";
    static constexpr const char* EVENT_PERSISTENT_FLAG_CHANGED = "sequencePersistentFlagChanged";
    static constexpr const char* EVENT_NONPERSISTENT_FLAG_CHANGED = "sequenceNonPersistentFlagChanged";
    static constexpr const char* PARAM_CONTROLLER_ID = "controllerID";
    static constexpr const char* PARAM_FLAG = "flag";
    static constexpr const char* CONTROLLER_PERSISTENT_FLAGS_KEY = "controllerPersistentFlagsKey";
    static constexpr const char* LOG_CATEGORY = "Sequence";

    bool isSequencingEnabled = true;
    bool isEnabledInEditor = true;
    bool isEnabledInDevelopment = true;
    float slowUpdateDelay = 5.0f;
    int m_loadPriority = 7;

    VuSequenceManager();
    ~VuSequenceManager() override;

    int loadPriority() const override { return m_loadPriority; }
    bool isEnableForCurrentPlatform() const;
    bool isControllerInOrReadyForForeground() const;
    ISequenceController* foregroundController() const { return m_foregroundController; }
    const std::vector<ISequenceController*>& backgroundControllers() const { return m_backgroundControllers; }
    const std::vector<ISequenceController*>& readyForForegroundControllers() const { return m_readyForForegroundControllers; }
    const std::vector<ISequenceController*>& otherControllers() const { return m_otherControllers; }

    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;   // one step; always succeeds
    void Update() override;

    static std::unique_ptr<ISequenceController> CreateController(const std::string& name);   // none for an unknown name
    static void RegisterControllerType(const std::string& simpleName, ControllerFactory factory);

    bool GetControllerPersistentFlagValue(const Hexling::Core::HashedString& controllerID, const Hexling::Core::HashedString& flag) const;
    bool GetControllerNonPersistentFlagValue(const Hexling::Core::HashedString& controllerID, const Hexling::Core::HashedString& flag) const;
    void SetControllerPersistentFlagValue(const Hexling::Core::HashedString& controllerID, const Hexling::Core::HashedString& flag, bool value);
    void SetControllerNonPersistentFlagValue(const Hexling::Core::HashedString& controllerID, const Hexling::Core::HashedString& flag, bool value);
    const std::vector<Hexling::Core::HashedString>& GetControllerPersistentFlags(const Hexling::Core::HashedString& controllerID);
    const std::vector<Hexling::Core::HashedString>& GetControllerNonPersistentFlags(const Hexling::Core::HashedString& controllerID);

    void RestartSequence(const Hexling::Core::HashedString& controllerID);
    void Save(Hexling::Core::Serialization::VuSavingContext& context);
    void Load(Hexling::Core::Serialization::VuLoadingContext& context);   // replaces the persistent flags
    void OnSequenceStateChanged(ISequenceController& controller);        // the controllers' state handler

private:
    Engine::Routine SlowUpdate();
    void AttachStateHandler(ISequenceController& controller);
    static bool Contains(const std::vector<ISequenceController*>& list, const ISequenceController* controller);
    static bool Erase(std::vector<ISequenceController*>& list, const ISequenceController* controller);
    void SortReadyList();

    std::vector<std::unique_ptr<ISequenceController>> m_controllers;   // every controller, for the whole run
    ISequenceController* m_foregroundController = nullptr;
    std::vector<ISequenceController*> m_backgroundControllers;
    std::vector<ISequenceController*> m_readyForForegroundControllers;
    std::vector<ISequenceController*> m_otherControllers;
    FlagMap m_persistentFlags;
    FlagMap m_nonPersistentFlags;
    std::shared_ptr<Hexling::Core::Serialization::ISavableSystem> m_saveAdapter;
    Engine::Subscription m_profileSeam;
    bool m_hasLoadedSequences = false;
};

}  // namespace Pemble::Unity::Experimental
