// The backend client's answers: any body, with a success or an error status, becomes exactly
// one of the two callbacks and never throws; the data of a success reads as each result the
// game asks for, or fails with the JSON library's exception (which the client reports as a
// JsonParseError), never with another.
// seeds: tests/fuzz/seeds/answer_envelope/*

#include "engine/net/HttpRequest.h"
#include "services/backend/AuthModels.h"
#include "services/backend/ClientModels.h"
#include "services/backend/PlayFabHttp.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace PlayFab::ClientModels;

template <class Result>
void ReadAs(const char* type, const nlohmann::json& data) {
    Fuzz::ThrowsOnly<nlohmann::json::exception>(type, [&] {
        Result result;
        data.get_to(result);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const struct {
        Engine::HttpResult result;
        long status;
    } shapes[] = {{Engine::HttpResult::Success, 200}, {Engine::HttpResult::HttpError, 400}, {Engine::HttpResult::HttpError, 503}};
    for (const auto& shape : shapes) {
        Engine::HttpResponse response;
        response.result = shape.result;
        response.responseCode = shape.status;
        response.body = std::string(Fuzz::AsText(data, size));
        int answers = 0;
        std::optional<nlohmann::json> success;
        Fuzz::NeverThrows("reading an answer", [&] {
            PlayFab::PlayFabHttp::Deliver(
                response,
                [&](const nlohmann::json& d) {
                    ++answers;
                    success = d;
                },
                [&](const PlayFab::PlayFabError& error) {
                    ++answers;
                    (void)error.GenerateErrorReport();
                });
        });
        Fuzz::Check(answers == 1, "an answer did not reach exactly one callback");
        if (!success) continue;
        ReadAs<LoginResult>("LoginResult", *success);
        ReadAs<GetUserDataResult>("GetUserDataResult", *success);
        ReadAs<GetTitleDataResult>("GetTitleDataResult", *success);
        ReadAs<GetTitleNewsResult>("GetTitleNewsResult", *success);
        ReadAs<GetUserInventoryResult>("GetUserInventoryResult", *success);
        ReadAs<GetCatalogItemsResult>("GetCatalogItemsResult", *success);
        ReadAs<GetLeaderboardResult>("GetLeaderboardResult", *success);
        ReadAs<ExecuteCloudScriptResult>("ExecuteCloudScriptResult", *success);
        ReadAs<GetAccountInfoResult>("GetAccountInfoResult", *success);
        ReadAs<GetFriendsListResult>("GetFriendsListResult", *success);
    }
    return 0;
}
