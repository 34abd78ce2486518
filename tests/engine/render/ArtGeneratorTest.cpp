#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/render/Texture.h"

#if defined(ZEPH_ARTGEN_PATH) && defined(ZEPH_SOURCE_DIR)

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::set<std::string> FilesUnder(const fs::path& root) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).generic_string());
    return out;
}

// Pictures compare by their pixels (another zlib may pack the same pixels differently); everything else by bytes.
void ExpectSame(const fs::path& a, const fs::path& b, const std::string& name) {
    if (a.extension() == ".png") {
        const auto x = Engine::Texture::LoadFromFile(a);
        const auto y = Engine::Texture::LoadFromFile(b);
        ASSERT_TRUE(x && y) << name;
        ASSERT_EQ(x->width(), y->width()) << name;
        ASSERT_EQ(x->height(), y->height()) << name;
        EXPECT_TRUE(std::equal(x->pixels().begin(), x->pixels().end(), y->pixels().begin())) << name << " differs";
    } else {
        EXPECT_EQ(Read(a), Read(b)) << name << " differs";
    }
}

TEST(ArtGenerator, RunningItAgainReproducesTheCommittedArt) {
    const fs::path out = fs::temp_directory_path() / ("zeph-artgen-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(out);
    const fs::path data = fs::path(ZEPH_SOURCE_DIR) / "data/Resources";
    const std::string command = std::string("\"") + ZEPH_ARTGEN_PATH + "\" --data \"" + data.string() + "\" --out \"" + out.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto generated = FilesUnder(out);
    EXPECT_GT(generated.size(), 30u);
    std::uintmax_t total = 0;
    for (const auto& name : generated) {
        ASSERT_TRUE(fs::exists(data / name)) << name << " is generated but not committed";
        ExpectSame(out / name, data / name, name);
        total += fs::file_size(data / name);
    }
    EXPECT_LT(total, 4u * 1024u * 1024u);    // the committed art stays small
    fs::remove_all(out);
}

} // namespace

#endif
