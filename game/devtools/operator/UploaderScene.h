#pragma once
// The content upload tool's own scene (operator tools only): the module loader on the game's
// resources, the UI manager with a landscape canvas and its "Fullscreen" and "Popups" layers,
// and the DataUploader with the tool's screens, which opens the endpoint list. The operator's
// program registers it and loads it in place of the game's launch scene.
#include <filesystem>
#include <string>
#include <vector>

#include "devtools/operator/VuS3Context.h"
#include "engine/scene/SceneObject.h"

namespace Pemble::Unity::DataUploader {

struct UploaderSceneSettings {
    std::string serviceUrl;                            // the bucket service ("http://127.0.0.1:8123")
    std::string bucket = "content";
    std::filesystem::path credentialsFile;             // the access secret's file, when not in "ZEPH_BUCKET_SECRET"
    std::filesystem::path workingFolder;               // where the local catalogues and their folders are
    std::vector<AWS::VuS3Context::SyncRegionRequest> syncBuckets;
};

inline constexpr const char* kUploaderSceneName = "DataUploader";
inline constexpr float kUploaderReferenceWidth = 1920.0f;
inline constexpr float kUploaderReferenceHeight = 1080.0f;

// Every screen and popup of the tool, by template path; the first is the one it opens with.
const std::vector<std::string>& UploaderTemplates();
// The content blockers of the tool, by template path: the shade its popups stand behind.
const std::vector<std::string>& UploaderContentBlockers();

// The tool's canvas "Canvas" with the layers "Fullscreen" (the screens) and, drawn and touched
// above every screen, "Popups".
Engine::SceneObject* BuildUploaderCanvas();

void RegisterUploaderScene(UploaderSceneSettings settings);
void ReleaseUploaderScene();                           // before the runtime shuts down: drops the UI manager

}  // namespace Pemble::Unity::DataUploader
