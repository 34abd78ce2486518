// The catalogue's card and paragon pictures: the quality variant, the caches, one load shared
// by early requests, unloading around a battle, the time-out of a load that never ends, and
// the immediate pictures (frames, avatars, portraits).

#include <algorithm>

#include "cards/CardModelSeams.h"
#include "tests/cards/CardKitTestSupport.h"

namespace CardKitTests {
namespace {

using Zeph::CharacterManager;

// Checks how the catalogue loads, caches, shares and unloads its pictures. A test asks for a
// picture with a callback and runs frames until the answer comes, because only a cached picture
// answers inside the call. The counters artLoadsStarted and artDecodes then tell a cached or
// shared answer from a new load, and the public cache maps show what was kept. DeckProfile gives
// fixed profile answers apart from its deck, which a test can fill; it is installed through the
// profile seam, and the returned token is held to the end of the test.
class DeckProfile final : public Zeph::ICardModelProfile {
public:
    int playerLevel() const override { return 30; }
    bool IsCardOwned(const std::string&, int) const override { return true; }
    std::vector<std::shared_ptr<Zeph::CardInstance>> GetOwnedCards() const override { return {}; }
    int GetTeamProficiencyExperience(const std::string&, Zeph::CardTeam) const override { return 0; }
    int GetParagonLevel(const std::string&) const override { return 1; }
    std::vector<int> proficiencyExperience() const override { return {}; }
    std::vector<std::string> DeckInUseCardIDs() const override { return deck; }
    std::vector<std::string> deck;
};

class CardArtTest : public CardKitTest {
protected:
    // Loads a card's picture and waits for the answer.
    std::shared_ptr<Engine::Sprite> Picture(const std::string& id) {
        // The answer is tracked by a flag of its own because a load may answer with a null sprite:
        // an empty got cannot tell "no picture" from "no answer yet".
        std::shared_ptr<Engine::Sprite> got;
        bool answered = false;
        catalogue->LoadCardImage(*catalogue->GetCardData(id), [&](std::shared_ptr<Engine::Sprite> sprite) {
            got = std::move(sprite);
            answered = true;
        });
        EXPECT_TRUE(RunRealtime([&] { return answered; }));
        return got;
    }
};

// The rows sit on both sides of each memory limit. On Android with ASTC, 2999 gives sd and 3000
// gives hd; without ASTC, 1999 gives potatoe and 2000 gives sd. The iPhone gets hd only with ASTC
// and at least 2000, and has no sd step in these rows. The Linux player gets hd even with 512 and
// no ASTC.
TEST(CardPackVariant, FollowsThePlatformTheTextureFormatAndTheMemory) {
    using Engine::RuntimePlatform;
    const struct {
        RuntimePlatform platform;
        bool astc;
        int memory;
        const char* variant;
    } rows[] = {{RuntimePlatform::Android, true, 2999, "sd"},      {RuntimePlatform::Android, true, 3000, "hd"},
                {RuntimePlatform::Android, false, 2000, "sd"},     {RuntimePlatform::Android, false, 1999, "potatoe"},
                {RuntimePlatform::IPhonePlayer, true, 2000, "hd"}, {RuntimePlatform::IPhonePlayer, false, 8000, "potatoe"},
                {RuntimePlatform::IPhonePlayer, true, 1999, "potatoe"}, {RuntimePlatform::LinuxPlayer, false, 512, "hd"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(row.platform)) + " " + std::to_string(row.memory));
        EXPECT_EQ(CharacterManager::CardPackVariantFor(row.platform, row.astc, row.memory), row.variant);
    }
    // 1500 without ASTC lies under the 2000 limit, so the expected variant is the lowest.
    Engine::SystemInfo::SetDeviceOverrides(1500, false, false);
    EXPECT_EQ(CharacterManager::cardPackVariant(), "potatoe") << "the device's own facts, on the default Android";
    // The overrides belong to no fixture, so they are put back by hand. The check before is an
    // EXPECT, which lets a failing run still reach this line.
    Engine::SystemInfo::SetDeviceOverrides(-1, false, false);
}

TEST_F(CardArtTest, APictureIsLoadedAndDecodedOnceThenServedFromItsCache) {
    UseBundles();
    const auto first = Picture("kit01");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "card_kit01");
    EXPECT_EQ(catalogue->artLoadsStarted(), 1);
    EXPECT_EQ(catalogue->artDecodes(), 1);
    // No frame runs between the request and the check, so the flag can be true only if the
    // callback ran inside LoadCardImage.
    bool atOnce = false;
    catalogue->LoadCardImage(*catalogue->GetCardData("kit01"), [&](std::shared_ptr<Engine::Sprite> sprite) {
        atOnce = true;
        EXPECT_EQ(sprite, first);
    });
    EXPECT_TRUE(atOnce) << "a cached picture answers at once";
    EXPECT_EQ(catalogue->artLoadsStarted(), 1);
    EXPECT_EQ(catalogue->artDecodes(), 1);
    // Fusion levels of one card share its picture, but each definition has its own entry.
    EXPECT_EQ(Picture("kit01-2")->name, "card_kit01");
    // Drops the entries of both kit01 and kit01-2. The sprite held in first lives on, being
    // shared.
    catalogue->ReleaseCardImages();
    EXPECT_TRUE(catalogue->cardImages.empty());
}

// Three requests made in one frame must join the load already under way: one load, one decode, and
// still a callback for each request with the same sprite.
TEST_F(CardArtTest, RequestsMadeBeforeTheFirstAnswerShareOneLoad) {
    UseBundles();
    std::vector<std::shared_ptr<Engine::Sprite>> answers;
    const auto& definition = *catalogue->GetCardData("pir02");
    for (int i = 0; i < 3; ++i) catalogue->LoadCardImage(definition, [&](std::shared_ptr<Engine::Sprite> sprite) { answers.push_back(sprite); });
    EXPECT_TRUE(answers.empty()) << "a load answers in a later frame";
    ASSERT_TRUE(RunRealtime([&] { return answers.size() == 3; }));
    EXPECT_EQ(catalogue->artLoadsStarted(), 1);
    EXPECT_EQ(catalogue->artDecodes(), 1);
    // Checked before the comparisons, since three null answers would also be equal to each other.
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[1], answers[0]);
    EXPECT_EQ(answers[2], answers[0]);
}

// Sets up four relations to the unload: kit01 is in the deck, med01 is passed in the keep list,
// kit02 shares a bundle with kit01, and pir01 has no tie to either. Only pir01 may lose its
// picture.
TEST_F(CardArtTest, UnloadingKeepsTheDeckThePassedCardsAndEveryBundleTheyDrawFrom) {
    UseBundles();
    DeckProfile profile;
    profile.deck = {"kit01"};
    auto token = Zeph::CardModelSeams::profile().Install(profile);
    // The sprites are held here so that the later comparisons prove the same objects stayed in the
    // cache, not equal ones loaded again.
    const auto deckCard = Picture("kit01");
    const auto sameBundle = Picture("kit02");
    const auto otherBundle = Picture("pir01");
    const auto passed = Picture("med01");
    const CharacterManager::IdList keep{Hexling::Core::HashedString("med01")};
    // Cleared so that the message looked for below can only come from the unload.
    logs().Clear();
    catalogue->UnloadManagedSprites(true, false, false, false, false, false, false, &keep, nullptr);
    EXPECT_TRUE(logs().Contains("Unloading card images"));
    EXPECT_EQ(catalogue->cardImages.at(Hexling::Core::HashedString("kit01")).sprite, deckCard);
    EXPECT_EQ(catalogue->cardImages.at(Hexling::Core::HashedString("med01")).sprite, passed);
    EXPECT_TRUE(catalogue->cardImages.at(Hexling::Core::HashedString("kit01")).bundle->IsLoaded()) << "the deck's bundle stays open";
    EXPECT_EQ(catalogue->cardImages.at(Hexling::Core::HashedString("kit02")).sprite, sameBundle)
        << "a picture whose bundle a kept card needs stays too";
    // The entry itself stays in the map with a null sprite, otherwise at() would throw. Finding a
    // key in cardImages is therefore no proof of a loaded picture.
    EXPECT_FALSE(catalogue->cardImages.at(Hexling::Core::HashedString("pir01")).sprite) << "its bundle was unloaded";
    // Four pictures were requested before this, so the reload is measured as a difference from the
    // count so far.
    const int loads = catalogue->artLoadsStarted();
    EXPECT_TRUE(Picture("pir01"));
    EXPECT_EQ(catalogue->artLoadsStarted(), loads + 1) << "the next request loads it again";
    // Avatars come from an atlas: asking to unload them says so and unloads nothing.
    catalogue->UnloadManagedSprites(false, false, false, false, false, false, true);
    EXPECT_TRUE(logs().Contains("Unloading avatar images"));
    EXPECT_TRUE(logs().Contains("Avatar images are not asset bundled and therefore cannot be unloaded"));
}

TEST_F(CardArtTest, ParagonPicturesComeFromTheirSkinsBundleAndCacheUnderTheView) {
    UseBundles();
    // The 1 shows up in the full picture and the icon, whose names end in _skin1. The other five
    // names expected below carry no skin.
    const Zeph::ParagonView view(catalogue->GetParagonData("par_whiskerton"), 1);
    // Pairs each loader with the cache it must fill, through member pointers, so one loop covers
    // all seven. A new kind of paragon picture needs only another row.
    struct Row {
        void (CharacterManager::*load)(const Zeph::ParagonView&, CharacterManager::SpriteCallback);
        CharacterManager::SpriteCache CharacterManager::*cache;
        const char* sprite;
    } rows[] = {{&CharacterManager::LoadParagonImage, &CharacterManager::paragonImages, "par_whiskerton_full_skin1"},
                {&CharacterManager::LoadParagonIcon, &CharacterManager::paragonIcons, "par_whiskerton_icon_skin1"},
                {&CharacterManager::LoadParagonOfferImage, &CharacterManager::paragonOfferImages, "par_whiskerton_offer"},
                {&CharacterManager::LoadParagonRank, &CharacterManager::paragonRankImages, "par_whiskerton_rank"},
                {&CharacterManager::LoadParagonSquare, &CharacterManager::paragonSquareImages, "par_whiskerton_square"},
                {&CharacterManager::LoadParagonSliderImage, &CharacterManager::paragonSliderImages, "par_whiskerton_slider"},
                {&CharacterManager::LoadParagonShardImage, &CharacterManager::paragonShardImages, "par_whiskerton_shard"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sprite);
        std::shared_ptr<Engine::Sprite> got;
        bool answered = false;
        ((*catalogue).*row.load)(view, [&](std::shared_ptr<Engine::Sprite> sprite) {
            got = sprite;
            answered = true;
        });
        ASSERT_TRUE(RunRealtime([&] { return answered; }));
        ASSERT_TRUE(got);
        EXPECT_EQ(got->name, row.sprite);
        // The key is the view's id. A loader that filled another kind's cache would leave no entry
        // here, and at() would throw.
        EXPECT_EQ(((*catalogue).*row.cache).at(view.viewID()).sprite, got);
    }
    std::shared_ptr<Engine::Sprite> portrait;
    bool answered = false;
    // The portrait keeps the fusion suffix in its name, unlike the bundled card picture, where
    // kit01-2 gives card_kit01.
    catalogue->LoadCardPortraitImage(*catalogue->GetCardData("drg03-2"), [&](std::shared_ptr<Engine::Sprite> sprite) {
        portrait = sprite;
        answered = true;
    });
    ASSERT_TRUE(RunRealtime([&] { return answered; }));
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->name, "drg03-2") << "the portrait atlas names every card";
}

TEST_F(CardArtTest, APictureWithoutABundleFallsBackOrAnswersNone) {
    // No bundle manager: card pictures come from the built-in sheet; paragon pictures do not exist.
    const auto card = Picture("fan04");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name, "fan04");
    // Starts as a real sprite, so the null check at the end proves that the callback delivered the
    // null.
    std::shared_ptr<Engine::Sprite> paragon = Engine::Sprite::Create(std::make_shared<Engine::Texture>(1, 1));
    bool answered = false;
    catalogue->LoadParagonImage(Zeph::ParagonView(catalogue->GetParagonData("par_bastet"), 0), [&](std::shared_ptr<Engine::Sprite> sprite) {
        paragon = sprite;
        answered = true;
    });
    ASSERT_TRUE(RunRealtime([&] { return answered; }));
    EXPECT_FALSE(paragon);
    EXPECT_TRUE(catalogue->paragonImages.empty()) << "nothing is cached for a picture that did not arrive";
}

TEST_F(CardArtTest, ALoadThatNeverEndsAnswersNoneAfterItsTimeOut) {
    // Bundles that are asked for and never delivered (a stalled disk, a request queue stuck behind another).
    std::function<void(std::shared_ptr<Pemble::Unity::VuManagedAssetBundle>)> late;
    // Replaces the opener with one that keeps the completion callback in late and returns a
    // routine whose wait never comes true. That leaves the catalogue's own time-out as the only
    // way for the request to end, and lets the test deliver the bundle afterwards.
    catalogue->bundleOpener = [&late](std::string, bool, std::function<void(std::shared_ptr<Pemble::Unity::VuManagedAssetBundle>)> done) {
        late = std::move(done);
        return []() -> Engine::Routine {
            auto never = Engine::WaitUntil([] { return false; });
            co_yield never;
        }();
    };
    // Works on a copy, so giving it a new id leaves the catalogue's kit05 as it was.
    auto definition = std::make_shared<Zeph::CardData>(*catalogue->GetCardData("kit05"));
    definition->id = "stuck01";
    int answers = 0;
    std::shared_ptr<Engine::Sprite> got = Engine::Sprite::Create(std::make_shared<Engine::Texture>(1, 1));
    catalogue->LoadCardImage(*definition, [&](std::shared_ptr<Engine::Sprite> sprite) {
        ++answers;
        got = sprite;
    });
    // Stops one second short of the limit to show that nothing answers early; the 1.5 seconds that
    // follow end half a second past it.
    RunFor(CharacterManager::ART_LOAD_TIMEOUT_SECONDS - 1.0f);
    EXPECT_EQ(answers, 0);
    RunFor(1.5f);
    EXPECT_EQ(answers, 1) << "the load answers once its time is up";
    EXPECT_FALSE(got) << "stuck01 is in no built-in sheet either";
    EXPECT_TRUE(logs().Contains("did not arrive within")) << logs().Dump();
    // The bundle turning up later changes nothing: the request was answered.
    ASSERT_TRUE(late);
    // Calls the kept callback after the time-out; the frames that follow give a second answer the
    // chance to show up in the count.
    late(nullptr);
    RunFrames(3);
    EXPECT_EQ(answers, 1);
    // A new request starts a new load.
    catalogue->LoadCardImage(*definition, [&](std::shared_ptr<Engine::Sprite>) { ++answers; });
    // The timed-out request must no longer count as under way. If it did, the new one would join
    // it and the count would stay at 1.
    EXPECT_EQ(catalogue->artLoadsStarted(), 2);
}

TEST_F(CardArtTest, FramesAvatarsAndPortraitsComeAtOnce) {
    const struct {
        Zeph::Rarity rarity;
        const char* frame;
    } frames[] = {{Zeph::Rarity::common, "card_green"}, {Zeph::Rarity::uncommon, ""}, {Zeph::Rarity::rare, "card_blue"},
                  {Zeph::Rarity::epic, "card_purple"}, {Zeph::Rarity::legendary, "card_orange"}, {Zeph::Rarity::none, ""}};
    for (const auto& row : frames) {
        const auto frame = catalogue->LoadCardBorder(row.rarity);
        // A rarity without a frame gives a null sprite, written as an empty name so it can be
        // compared with the table: uncommon and none expect that.
        EXPECT_EQ(frame ? frame->name : std::string(), row.frame);
    }
    EXPECT_EQ(catalogue->LoadPlayerAvatar("avatar_calico")->name, "avatar_calico");
    EXPECT_EQ(catalogue->LoadPlayerAvatar("no_such_avatar")->name, "avatar_tabby") << "the tuning's fallback avatar";
    EXPECT_FALSE(catalogue->LoadPlayerAvatar("")) << "a level-0 player without a profile has no usable avatar";
    // Installed only after the check without a profile, because its level of 30 opens avatars to
    // the random choice below.
    DeckProfile profile;
    auto token = Zeph::CardModelSeams::profile().Install(profile);
    // An empty name picks at random, so one draw could hit a usable avatar by luck; twenty make a
    // wrong pool likelier to show.
    for (int i = 0; i < 20; ++i) {
        const auto random = catalogue->LoadPlayerAvatar("");
        ASSERT_TRUE(random);
        const auto usable = catalogue->GetAllUsableAvatars();
        EXPECT_TRUE(std::any_of(usable.begin(), usable.end(), [&](const Zeph::PlayerAvatar* a) { return a->id == random->name; })) << random->name;
    }
    EXPECT_EQ(catalogue->LoadParagonPortrait("par_nimbus")->name, "par_nimbus");
}

}  // namespace
}  // namespace CardKitTests
