/*
 * Brings the content on the device up to date with what a remote bucket offers. LoadModule runs
 * the steps in order: resolve the endpoint, fetch the primary catalogue, walk the nested
 * catalogues, then classify their entries and download the required ones. Resolution fills the
 * current hostname, bucket and endpoint, which FormatURL puts into the later addresses, so it has
 * to come first. Asset contexts are shared between the lookup, the waiting lists and the download
 * slots, so a change of state is seen by all of them. A failed step is logged and the game goes on
 * with what it has.
 */
#include "content/sideloader/VuSideloader.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>

#include "content/cache/VuSideloadingCache.h"
#include "content/net/IContentHttp.h"
#include "core/base/HexlingConstants.h"
#include "core/base/TextFormat.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/math/VuRandomizer.h"
#include "engine/net/UrlEncoding.h"
#include "engine/platform/Application.h"
#include "engine/ui/Gui.h"
#include "content/ContentRoutines.h"

namespace Pemble::Unity::Sideloading {

using Hexling::Core::HashedString;
using Hexling::Core::HexlingConstants;
using Hexling::Core::VuLogger;

namespace {
constexpr std::string_view kCategory = "Sideloading";

// Each occurrence is replaced, and a missing value removes the placeholder.
void ReplaceAll(std::string& text, std::string_view placeholder, const std::optional<std::string>& value) {
    const std::string replacement = value.value_or("");
    std::size_t at = 0;
    while ((at = text.find(placeholder, at)) != std::string::npos) {
        text.replace(at, placeholder.size(), replacement);
        // Continuing after the inserted text keeps a value that contains its own placeholder from
        // being expanded for ever.
        at += replacement.size();
    }
}

std::string Seconds(double seconds) { return Hexling::Core::Format("{0:0.00}", seconds); }

double Now() { return ContentClockSeconds(); }

Engine::GuiLayoutOptions Width(float width) {
    Engine::GuiLayoutOptions options;
    options.width = width;
    return options;
}
}  // namespace

std::vector<VuSideloader::SelfServeSource> VuSideloader::DefaultSources() {
    return {{"s3.amazonaws.com", "YOUR-BUCKET-NAME"},
            {"s3.us-west-2.amazonaws.com", "YOUR-BUCKET-NAME"},
            {"s3.eu-west-1.amazonaws.com", "YOUR-BUCKET-NAME"},
            {"s3.ap-northeast-1.amazonaws.com", "YOUR-BUCKET-NAME"},
            {"s3.ap-southeast-2.amazonaws.com", "YOUR-BUCKET-NAME"}};
}

Engine::Routine VuSideloader::LoadModule(Hexling::Core::LoadModuleContext& context) {
    // Each switch can turn sideloading off by itself: the general one, the editor one while in the
    // editor, and the development one in a build that is not a production build. Being off still
    // counts as a successful load.
    const bool disabled = !isSideloadingEnabled || (Engine::Application::isEditor() && !isEnabledInEditor) ||
                          (!HexlingConstants::isProductionBuild.load() && !isEnabledInDevelopment);
    if (disabled) {
        VuLogger::Log(kCategory, "[VuSideloader] Sideloading is not enabled for this build");
        context.isSuccessful = true;
        co_return;
    }
    auto resolve = ResolveEndpoint();
    co_yield std::move(resolve);
    // Without a base address there is nothing to fetch, so the module skips to the end and still
    // reports success.
    if (m_currentBaseURL && !m_currentBaseURL->empty()) {
        auto primary = DownloadPrimaryCatalogue();
        co_yield std::move(primary);
        if (m_primaryCatalogue) {
            // The vector is shared with the callback, which fills it while the walk runs; it is
            // moved out only after the walk has been waited for.
            auto catalogues = std::make_shared<std::vector<SLCatalogue>>();
            auto walk = DownloadAllCatalogues([catalogues](std::vector<SLCatalogue> all) { *catalogues = std::move(all); });
            co_yield std::move(walk);
            auto classify = ClassifyAndDownloadRequired(std::move(*catalogues));
            co_yield std::move(classify);
        }
    }
    VuLogger::Debug(kCategory, "[VuSideloader] Done loading all required files");
    context.isSuccessful = true;
}

Engine::Routine VuSideloader::ResolveEndpoint() {
    if (selfResolveEndpoint) {
        // The endpoint is what this request is meant to find out, so the routing addresses are
        // formatted with none, and with each source's own hostname and bucket instead of the
        // current ones.
        std::vector<std::string> urls;
        for (const auto& source : selfServeSources)
            urls.push_back(FormatURL(endpointRoutingPath, source.hostname, source.bucket, std::nullopt));
        endpointResolver = std::make_shared<SelfServeEndpointResolver>(std::move(urls));
    }
    if (!endpointResolver) {
        VuLogger::LogError(kCategory, "[VuSiderloader] No endpoint resolver was provided");
        co_return;
    }
    struct Answer {
        bool come = false;
        std::optional<std::string> address;
    };
    // The callback may fire after this routine has stopped waiting, so it writes to a shared
    // record and not to the routine's locals.
    auto answer = std::make_shared<Answer>();
    endpointResolver->ResolveEndpoint([answer](std::optional<std::string> address) {
        if (answer->come) return;
        answer->come = true;
        answer->address = std::move(address);
    });
    const double deadline = Now() + resolveTimeoutSeconds;
    while (!answer->come && Now() < deadline) co_yield nullptr;
    if (!answer->come) {
        // Marking the answer as come makes the callback drop a late address, so the base URL
        // cannot change once loading has moved on. The address stays empty, and LoadModule then
        // skips the downloads.
        answer->come = true;
        VuLogger::LogWarning(kCategory, "[VuSideloader] Endpoint resolution timed out; going on with the content on the device");
    }
    m_currentBaseURL = answer->address;
    SplitResolvedAddress();
}

void VuSideloader::SplitResolvedAddress() {
    if (!m_currentBaseURL || m_currentBaseURL->empty()) return;
    const std::string& address = *m_currentBaseURL;
    // The first listed source whose hostname occurs anywhere in the address supplies the hostname
    // and bucket, so the order of the sources matters when one hostname contains another.
    for (const auto& source : selfServeSources) {
        if (!source.hostname.empty() && address.find(source.hostname) != std::string::npos) {
            m_currentHostname = source.hostname;
            m_currentBucket = source.bucket;
            break;
        }
    }
    std::string last, piece;
    for (char c : address) {
        if (c == '/' || c == '\\') {
            if (!piece.empty()) last = piece;
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) last = piece;
    m_currentEndpoint = last;
    VuLogger::DebugFormat(kCategory, "[VuSideloader] Resolution complete\nHostname: {0}\nBucket: {1}\nEndpoint: {2}\nBase URL: {3}",
                          m_currentHostname.value_or(""), m_currentBucket.value_or(""), m_currentEndpoint.value_or(""), address);
}

Engine::Routine VuSideloader::DownloadPrimaryCatalogue() {
    ContentRequestLimits limits;
    limits.timeoutSeconds = requestTimeoutSeconds;
    const std::string url = FormatURL(primaryCataloguePath);
    auto request = VuContentHttp::Get(url, limits);
    // The predicate holds its own reference to the request, which keeps it alive while the routine
    // is suspended.
    Engine::WaitUntil finished([request] { return request->isDone(); });
    co_yield finished;
    if (!request->error().empty()) {
        VuLogger::LogErrorFormat(kCategory, "[VuSideloader] Error downloading primary catalogue\n{0}\nURL: {1}", request->error(), url);
    } else {
        // A parse failure is caught here, so it is logged and does not end the load with an
        // exception. The catalogue member is then not assigned, and LoadModule goes by whether it
        // holds a value.
        try {
            m_primaryCatalogue = SLCatalogue::Parse(request->text());
        } catch (const std::exception& failure) {
            VuLogger::LogException(failure);
            VuLogger::LogError(kCategory, "[VuSideloader] Unable to deserialize primary catalogue");
        }
    }
    request->Release();
}

// Walks the catalogues breadth first: the queue starts with the primary one, and each nested
// catalogue that parses is added at the end. The callback gets them in that order, primary first,
// or an empty list when there is no primary.
Engine::Routine VuSideloader::DownloadAllCatalogues(DownloadAllCataloguesCallback callback) {
    std::vector<SLCatalogue> result;
    if (!m_primaryCatalogue) {
        VuLogger::LogWarning(kCategory, "[VuSideloader] unable to download catalogues, primary catalogue is null");
        if (callback) callback(std::move(result));
        co_return;
    }
    ContentRequestLimits limits;
    limits.timeoutSeconds = requestTimeoutSeconds;
    std::vector<SLCatalogue> queue{*m_primaryCatalogue};
    std::set<std::string> visited;   // catalogue addresses as written, before formatting
    std::size_t next = 0;
    while (next < queue.size()) {
        // This is a copy because the push_back below may reallocate the queue while the loop is
        // still going through this catalogue's files.
        SLCatalogue catalogue = queue[next++];
        result.push_back(catalogue);
        for (const auto& entry : catalogue.files) {
            if (!entry.IsType(SLAssetTypes::SL_TYPE_CATALOGUE)) continue;
            if (entry.HasFlag(SLAssetFlags::notDownloadable)) {
                VuLogger::DebugFormat(kCategory, "[VuSideloader] Skipping download of file \"{0}\" because it is flagged as not downloadable",
                                      entry.idText());
                co_yield nullptr;
                continue;
            }
            const std::string written = entry.url.value_or("");
            // The address is recorded before the download, so one that failed is not tried again
            // and catalogues that list each other cannot loop. The queue size includes the
            // primary: with a maximum of 3, two nested catalogues can be added. Failed downloads
            // do not use up the limit, as only parsed catalogues enter the queue.
            if (!visited.insert(written).second || static_cast<int>(queue.size()) >= maximumCatalogues) {
                VuLogger::LogErrorFormat(kCategory, "[VuSideloader] Refusing the nested catalogue \"{0}\": it was already listed or there are too many",
                                         written);
                continue;
            }
            auto request = VuContentHttp::Get(FormatURL(written), limits);
            Engine::WaitUntil finished([request] { return request->isDone(); });
            co_yield finished;
            // Sent when the transfer ends, before its outcome is looked at, so listeners also hear
            // of failed ones.
            Hexling::Core::VuEvents::DispatchEvent(FILE_DOWNLOADED);
            if (request->error().empty()) {
                try {
                    if (auto nested = SLCatalogue::Parse(request->text())) {
                        queue.push_back(std::move(*nested));
                        VuLogger::LogFormat(kCategory, "[VuSideloader] Downloaded secondary catalogue at url: {0}", request->url());
                    }
                } catch (const std::exception& failure) {
                    VuLogger::LogException(failure);
                }
            } else {
                VuLogger::LogErrorFormat(kCategory, "[VuSideloader] Unable to download catalogue at url: {0}\nReason: {1}", request->url(),
                                         request->error());
            }
            request->Release();
            co_yield nullptr;
        }
    }
    if (callback) callback(std::move(result));
}

bool VuSideloader::IsSupportedType(const SLAssetMetaData& entry) const {
    // Catalogue entries are left out because DownloadAllCatalogues has already dealt with them.
    if (!entry.assetType || entry.IsType(SLAssetTypes::SL_TYPE_CATALOGUE)) return false;
    return std::find(supportedTypes.begin(), supportedTypes.end(), *entry.assetType) != supportedTypes.end();
}

// A newer format always wins, and within the same format a different hash does. With format 3 in
// the cache, an entry of format 2 is not fetched even if its hash differs, so an older catalogue
// cannot replace newer data.
bool VuSideloader::NeedsDownload(const SLAssetMetaData& entry, const std::optional<SLAssetMetaData>& cached) const {
    if (!cached) return true;
    if (entry.format > cached->format) return true;
    return entry.format == cached->format && entry.hash != cached->hash;
}

// Sorts entries into three groups: required files, which loading waits for; automatic files, which
// follow in the background; and the rest, which stay in NeedsDownload until StartOptionalDownload
// is called. Entries for other platforms, of unsupported types, flagged as not downloadable or
// already current are passed over and get no context here.
Engine::Routine VuSideloader::ClassifyAndDownloadRequired(std::vector<SLCatalogue> catalogues) {
    m_requiredFiles.clear();
    for (const auto& catalogue : catalogues) {
        auto cache = VuSideloadingCache::Get();
        for (const auto& entry : catalogue.files) {
            if (!entry.IsSupportedPlatform()) continue;
            std::optional<SLAssetMetaData> cached;
            if (cache) cached = cache->GetAssetMetaData(entry.idText(), entry.variation, true);
            if (!IsSupportedType(entry)) continue;
            if (entry.HasFlag(SLAssetFlags::notDownloadable)) {
                VuLogger::DebugFormat(kCategory, "[VuSideloader] Skipping download of file \"{0}\" because it is flagged as not downloadable",
                                      entry.idText());
                continue;
            }
            if (!NeedsDownload(entry, cached)) continue;
            // Gives the existing context if there is one, so whoever already holds it sees the new
            // metadata and state.
            auto context = GetAssetContext(entry.idText(), entry.variation);
            context->metaData = entry;
            context->progress = 0.0f;
            if (entry.HasFlag(SLAssetFlags::required)) {
                context->state = SLAssetState::PendingDownload;
                m_requiredFiles.push_back(context);
            } else if (entry.HasFlag(SLAssetFlags::automaticallyDownload)) {
                context->state = SLAssetState::PendingDownload;
                m_optionalFilesToDownload.push_back(context);
            } else {
                context->state = SLAssetState::NeedsDownload;
            }
        }
        // One pause per catalogue spreads the classification over several frames.
        co_yield nullptr;
    }
    m_requiredFilesProgress = {};
    // Read before the batch starts, because DownloadBatch removes files from this list as it takes
    // them.
    m_requiredFilesProgress.totalSteps = static_cast<int>(m_requiredFiles.size());
    auto progress = [this](int successful, int failed, int total) {
        // Failed files count as finished steps, so the progress still reaches the total: 3
        // successful and 1 failed out of 4 gives step 4.
        m_requiredFilesProgress.currentStepIndex = successful + failed;
        m_requiredFilesProgress.totalSteps = total;
        m_requiredFilesProgress.currentStepProgress = 0.0f;
    };
    // The downloads run on the module's object so they can outlive this routine when the
    // time-out ends the wait: the required batch, then the background batch.
    auto requiredDone = std::make_shared<bool>(false);
    // The lambda captures nothing and takes its data as parameters, because a coroutine copies
    // parameters into its frame while captures stay in the lambda object, which dies with this
    // routine. The required batch comes first, so background files do not compete with it for
    // slots.
    auto downloads = [](VuSideloader* self, BatchDownloadUpdate update, std::shared_ptr<bool> done) -> Engine::Routine {
        auto required = self->DownloadBatch(&self->m_requiredFiles, std::move(update));
        co_yield std::move(required);
        *done = true;
        auto optional = self->DownloadBatch(&self->m_optionalFilesToDownload, nullptr);
        co_yield std::move(optional);
    };
    StartCoroutine(downloads(this, progress, requiredDone), "sideloader downloads");
    const double deadline = Now() + requiredFilesTimeoutSeconds;
    while (!*requiredDone && Now() < deadline) co_yield nullptr;
    if (!*requiredDone)
        VuLogger::LogWarning(kCategory, "[VuSideloader] Required files are taking too long; they continue in the background");
}

// Empties the given list through a fixed number of slots, each holding one running request. The
// list is used through its pointer and may grow meanwhile, since StartOptionalDownload adds to it,
// so it must outlive the routine; both callers pass member lists. Files added later are downloaded
// too, but total keeps the count from the start.
Engine::Routine VuSideloader::DownloadBatch(ContextList* list, BatchDownloadUpdate update) {
    struct Slot {
        std::shared_ptr<SLAssetContext> context;
        std::shared_ptr<IContentRequest> request;
    };
    // Tells StartOptionalDownload that a batch is running, so it only queues its file and does not
    // start a second batch.
    m_isDownloadingFiles = true;
    int successful = 0, failed = 0, running = 0;
    const int total = static_cast<int>(list->size());
    // At least one slot is made, since with none the loop below would never take a file and never
    // end.
    std::vector<Slot> slots(static_cast<std::size_t>(std::max(1, maximumConcurrentDownloads)));
    const double started = Now();
    ContentRequestLimits limits;
    limits.timeoutSeconds = requestTimeoutSeconds;
    while (running > 0 || !list->empty()) {
        auto cache = VuSideloadingCache::Get();
        // The waiting list is put in order at most once a pass, again only when
        // something else changed it since (a file asked for meanwhile).
        std::size_t sortedSize = SIZE_MAX;
        for (auto& slot : slots) {
            if (slot.request && slot.request->isDone()) {
                // Emptying the slot here is what lets the check further down refill it.
                auto request = std::exchange(slot.request, nullptr);
                auto context = std::exchange(slot.context, nullptr);
                --running;
                Hexling::Core::VuEvents::DispatchEvent(FILE_DOWNLOADED);
                std::string failure = request->error();
                if (failure.empty()) {
                    const auto& body = request->bytes();
                    // The hash is checked before storing, so a damaged or outdated body is not put
                    // into the cache. The database write is deferred for each file and made up for
                    // by the flush after the loop.
                    if (SLAssetMetaData::ComputeHash(std::span<const std::uint8_t>(body.data(), body.size())) != context->metaData.hash)
                        failure = "The downloaded file does not match its catalogue hash";
                    else if (!cache || !cache->StoreAsset(context->metaData, body, DatabaseWrite::Deferred))
                        failure = "The downloaded file could not be stored in the cache";
                }
                if (failure.empty()) {
                    ++successful;
                    VuLogger::LogFormat(kCategory, "[VuSideloader] Successfully downloaded file `{0}` in `{1}` seconds",
                                        context->metaData.idText(), Seconds(Now() - started));
                    context->state = SLAssetState::Downloaded;
                } else {
                    ++failed;
                    VuLogger::LogErrorFormat(kCategory, "[VuSideloader] Failed to download file `{0}`\nReason: {1}", request->url(), failure);
                    context->state = SLAssetState::Error;
                }
                // Progress is full after a failure as well; the state tells the two outcomes
                // apart.
                context->progress = 1.0f;
                request->Release();
                if (update) update(successful, failed, total);
            } else if (slot.request) {
                slot.context->progress = slot.request->progress();
            }
            // A slot freed above takes the next file in the same pass.
            if (!slot.request && !list->empty()) {
                // The sort is ascending and files are taken from the back, so the highest priority
                // goes first: 0, 10 and -10 become -10, 0, 10, and 10 is taken. Among equal
                // priorities the one added last goes first.
                if (list->size() != sortedSize)
                    std::stable_sort(list->begin(), list->end(),
                                     [](const auto& a, const auto& b) { return a->CompareTo(b.get()) < 0; });
                slot.context = list->back();
                list->pop_back();
                sortedSize = list->size();
                slot.request = VuContentHttp::Get(FormatURL(slot.context->metaData.url.value_or("")), limits);
                ++running;
                slot.context->state = SLAssetState::Downloading;
                slot.context->progress = 0.0f;
            }
        }
        // Leaves at once when the last request finished in this pass, without waiting another
        // frame.
        if (running == 0 && list->empty()) break;
        co_yield nullptr;
    }
    // One database write for everything the batch stored.
    if (auto cache = VuSideloadingCache::Get()) cache->FlushDatabase();
    VuLogger::LogFormat(kCategory, "[VuSideloader] Downloaded {0} of {1} files in {2} seconds", successful, total, Seconds(Now() - started));
    m_isDownloadingFiles = false;
}

VuSideloader::ContextList VuSideloader::GetAssetContexts(SLAssetState assetState) const {
    ContextList matching;
    for (const auto& context : m_contexts)
        if (context->state == assetState) matching.push_back(context);
    return matching;
}

// The same asset and variation always give the same context, which is created as UnknownFile on
// the first request, so the result is never null. The key joins both parts: "hat" with variant
// "red" becomes "hat.red", while an absent or empty variant leaves "hat".
std::shared_ptr<SLAssetContext> VuSideloader::GetAssetContext(std::string_view assetID, const std::optional<std::string>& variant) {
    std::string key(assetID);
    if (variant && !variant->empty()) key += "." + *variant;
    const HashedString hashed(key);
    auto found = m_lookup.find(hashed);
    if (found != m_lookup.end()) return found->second;
    auto context = std::make_shared<SLAssetContext>(key);
    // The map serves the lookup and the list keeps the order of creation for GetAssetContexts and
    // OnGUI, so a new context has to go into both.
    m_lookup.emplace(hashed, context);
    m_contexts.push_back(context);
    return context;
}

void VuSideloader::StartOptionalDownload(const std::shared_ptr<SLAssetContext>& context) {
    // Only a context in NeedsDownload is accepted, and it leaves that state at once, so a second
    // call for the same file does not queue it twice.
    if (!context || context->state != SLAssetState::NeedsDownload) return;
    context->state = SLAssetState::PendingDownload;
    context->progress = 0.0f;
    m_optionalFilesToDownload.push_back(context);
    if (!m_isDownloadingFiles) {
        VuLogger::Debug(kCategory, "[VuSideloader] Optional file coroutine is not running, starting a new one");
        StartCoroutine(DownloadBatch(&m_optionalFilesToDownload, nullptr), "sideloader optional files");
    }
}

std::string VuSideloader::FormatURL(std::string_view url) const {
    return FormatURL(url, m_currentHostname, m_currentBucket, m_currentEndpoint);
}

// Works only on its arguments and the version constants, so it can be used before an endpoint is
// resolved. The replacements run in sequence, so an inserted value is itself searched for the
// placeholders handled after it.
std::string VuSideloader::FormatURL(std::string_view url, const std::optional<std::string>& hostname,
                                    const std::optional<std::string>& bucket, const std::optional<std::string>& endpoint) {
    std::string text(url);
    ReplaceAll(text, REPLACEMENT_APP_VERSION, HexlingConstants::gameVersion().ToString("x.y.z"));
    ReplaceAll(text, REPLACEMENT_HEXLING_VERSION, HexlingConstants::hexlingVersion.ToString("x.y.z"));
    ReplaceAll(text, REPLACEMENT_BUCKET, bucket);
    ReplaceAll(text, REPLACEMENT_ENDPOINT, endpoint);
    ReplaceAll(text, REPLACEMENT_HOSTNAME, hostname);
    // The number is drawn only when the placeholder occurs, and once per address, so repeated
    // placeholders in one address get the same value. A changing query keeps HTTP caches from
    // answering with an older copy.
    if (text.find(REPLACEMENT_RANDOM) != std::string::npos)
        ReplaceAll(text, REPLACEMENT_RANDOM, std::to_string(static_cast<std::uint32_t>(Hexling::Core::Math::VuRandomizer::Next())));
    // Catalogues written before their URLs were encoded hold raw spaces; the transfer refuses those.
    return Engine::Url::Normalize(text);
}

// Makes no request: it reports whether a primary catalogue has been obtained, so it does not
// follow later changes in the network.
bool VuSideloader::HasInternetConnectionViaSideloader() {
    auto* sideloader = Get();
    return sideloader && sideloader->m_primaryCatalogue.has_value();
}

void VuSideloader::OnGUI() {
    if (!enableDebugGUI || HexlingConstants::isProductionBuild.load()) return;
    Engine::Gui::BeginVertical(Engine::GuiStyle::Box());
    for (const auto& context : m_contexts) {
        // Contexts that were looked up but not yet classified have nothing to show.
        if (context->state == SLAssetState::UnknownFile) continue;
        Engine::Gui::BeginHorizontal();
        Engine::Gui::Label(context->id.AsString(), Engine::GuiStyle::Label(), Width(300));
        Engine::Gui::Label(SLAssetStateName(context->state), Engine::GuiStyle::Label(), Width(150));
        Engine::Gui::Label(Hexling::Core::Format("{0:P0}", context->progress), Engine::GuiStyle::Label(),
                           Width(100));
        Engine::Gui::EndHorizontal();
    }
    Engine::Gui::EndVertical();
}

}  // namespace Pemble::Unity::Sideloading
