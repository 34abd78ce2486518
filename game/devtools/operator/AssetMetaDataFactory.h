#pragma once
// AssetMetaDataFactory: turns a local file or folder into a catalogue entry for the upload tool
// (operator tools only). Types and flags come from the content builder that zephyra-content
// uses, so the tool and the command line describe a file the same way: a ".json" file is a
// catalogue only when it holds a "files" list. Main thread only.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/catalogue/SLAssetMetaData.h"

namespace Pemble::Unity::DataUploader {

class AssetMetaDataFactory {
public:
    using SLAssetMetaData = Pemble::Unity::Sideloading::SLAssetMetaData;
    using SLAssetFlags = Pemble::Unity::Sideloading::SLAssetFlags;
    static constexpr const char* DATA_PATH_REPLACEMENT = "{dataPath}";
    static constexpr const char* PROJECT_PATH_REPLACEMENT = "{projectPath}";

    std::string urlFormat;
    int bundlePlatformFolderDepth = 1;                          // below 0: no platform detection
    std::vector<std::string> parentFolders{"Resources/"};       // folders after which an id begins

    virtual ~AssetMetaDataFactory() = default;

    virtual SLAssetMetaData CreateAssetMetaData(const std::string& assetPath);
    struct IdAndPlatforms {
        std::string id;
        std::vector<std::string> platforms;
    };
    virtual IdAndPlatforms GetAssetIDAndPlatform(const std::string& assetPath, const std::string& assetType);
    virtual std::string GetAssetID(const std::string& assetPath);
    virtual std::string GetAssetType(const std::string& assetPath);
    virtual std::string GetAssetUrl(const std::string& assetPath, const std::string& id);
    virtual std::optional<std::string> GetAssetVariantion(const std::string& assetPath, const std::string& assetType);
    virtual std::int64_t GetAssetFormat(const std::string& assetPath);
    virtual SLAssetFlags GetAssetFlags(const std::string& assetType, const std::optional<std::string>& variation);
    virtual std::optional<std::vector<std::string>> GetAssetDependancies(const std::string& assetType, const std::string& id);
    virtual std::vector<std::string> GetAssetPlatforms(const std::string& assetType, const std::string& id);
    virtual void FillHashAndFileSize(const std::string& assetPath, SLAssetMetaData& entry);
    virtual std::int64_t Hash(std::string_view bytes);

    // The path relative to the folder that holds the engine's data folder (so it starts with
    // the data folder's own name for a file below it).
    static std::string MakePathRelativeToDataFolder(const std::string& assetPath);

private:
    std::string ParentFolder(const std::string& entry) const;
};

}  // namespace Pemble::Unity::DataUploader
