// A seam holds the implementation a higher folder installed, for as long as
// the install token lives.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/base/Seam.h"

namespace {

using Hexling::Core::Seam;

struct INamer {
    virtual ~INamer() = default;
    virtual std::string Name() const = 0;
};
struct Namer final : INamer {
    explicit Namer(std::string n) : name(std::move(n)) {}
    std::string Name() const override { return name; }
    std::string name;
};

std::string Current(const Seam<const INamer>& seam) { return seam ? seam->Name() : "none"; }

TEST(Seam, TheTokenUninstallsAndNothingDanglesAfterTheAdapterIsGone) {
    Seam<const INamer> seam;
    EXPECT_EQ(seam.get(), nullptr);
    {
        Namer real("real");
        Engine::Subscription installed = seam.Install(real);
        EXPECT_EQ(Current(seam), "real");
    }   // adapter and token end together
    EXPECT_EQ(seam.get(), nullptr);
    EXPECT_EQ(Current(seam), "none");
}

// Two installs, then the tokens end in either order: the latest one still
// installed is in use.
struct OrderCase {
    const char* name;
    bool endNewerFirst;
    std::vector<std::string> seen;   // after both installs, after the first end, after the second
};

class SeamInstallOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SeamInstallOrder, TheLatestStillInstalledIsInUse) {
    const OrderCase& test = GetParam();
    Seam<const INamer> seam;
    Namer real("real"), fake("fake");
    Engine::Subscription older = seam.Install(real);
    Engine::Subscription newer = seam.Install(fake);
    std::vector<std::string> seen{Current(seam)};
    (test.endNewerFirst ? newer : older).Unsubscribe();
    seen.push_back(Current(seam));
    (test.endNewerFirst ? older : newer).Unsubscribe();
    seen.push_back(Current(seam));
    EXPECT_EQ(seen, test.seen);
}

INSTANTIATE_TEST_SUITE_P(Cases, SeamInstallOrder,
                         ::testing::Values(OrderCase{"NewerEndsFirst", true, {"fake", "real", "none"}},
                                           OrderCase{"OlderEndsFirst", false, {"fake", "fake", "none"}}),
                         [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST(Seam, ATokenOutlivingItsSeamEndsHarmlessly) {
    Namer real("real");
    Engine::Subscription installed;
    {
        Seam<const INamer> seam;
        installed = seam.Install(real);
    }
    installed.Unsubscribe();
    EXPECT_FALSE(installed.active());
}

} // namespace
