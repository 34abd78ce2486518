/*
 * Turns a picture and its optional JSON sidecar into a list of sprites that share one texture, and
 * writes such a list back to JSON. LoadResource loads the texture, then decides between a single
 * sprite covering it and FromSidecar. FromSidecar checks each entry by itself, so one bad entry
 * costs only that sprite. ToSidecar writes the same keys and number order that FromSidecar reads,
 * so the two must change together.
 */
#include "engine/render/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"

namespace Engine {

SpriteAtlas::SpriteAtlas(std::string name, std::shared_ptr<Texture> texture, std::vector<std::shared_ptr<Sprite>> sprites)
    : m_name(std::move(name)), m_texture(std::move(texture)), m_sprites(std::move(sprites)) {}

// A linear search in list order: when two sprites share a name, the earlier one is returned.
std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    for (const auto& sprite : m_sprites) {
        if (sprite->name == name) return sprite;
    }
    return nullptr;
}

namespace {

// Succeeds only for an array of exactly count numbers. On a failure part way through, out already
// holds the earlier values, so callers must drop it.
bool ReadFloats(const nlohmann::json& j, std::size_t count, float* out) {
    if (!j.is_array() || j.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

} // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromSidecar(std::string name, std::shared_ptr<Texture> texture, const nlohmann::json& sidecar) {
    if (!texture) return nullptr;
    std::vector<std::shared_ptr<Sprite>> sprites;
    const auto entries = sidecar.is_object() ? sidecar.find("sprites") : sidecar.end();
    // An unusable document falls back to the whole picture, whereas a valid but empty list goes on
    // and gives an atlas with no sprites.
    if (!sidecar.is_object() || entries == sidecar.end() || !entries->is_array()) {
        Log::Error("[SpriteAtlas] The sidecar of \"" + name + "\" has no \"sprites\" list; using the whole picture");
        return std::make_shared<SpriteAtlas>(name, texture, std::vector{Sprite::Create(texture)});
    }
    const float tw = static_cast<float>(texture->width());
    const float th = static_cast<float>(texture->height());
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const auto& entry = (*entries)[i];
        float rect[4]{};
        float pivot[2]{0.5f, 0.5f};
        float border[4]{};
        // contains() comes before each lookup because entry is const, and operator[] on a const
        // JSON object requires the key to exist.
        const bool named = entry.is_object() && entry.contains("name") && entry["name"].is_string() &&
                           !entry["name"].get<std::string>().empty();
        const bool hasRect = entry.is_object() && entry.contains("rect") && ReadFloats(entry["rect"], 4, rect);
        // Touching the far edge is allowed: on a picture 64 wide, x 48 with width 16 passes and
        // width 17 does not.
        const bool inside = hasRect && rect[0] >= 0 && rect[1] >= 0 && rect[2] > 0 && rect[3] > 0 &&
                            rect[0] + rect[2] <= tw && rect[1] + rect[3] <= th;
        // A missing pivot or border keeps the default set above, but one that is present and
        // malformed rejects the entry. Entries that are not objects pass here and are rejected
        // through named.
        const bool pivotOk = !entry.is_object() || !entry.contains("pivot") || ReadFloats(entry["pivot"], 2, pivot);
        const bool borderOk = !entry.is_object() || !entry.contains("border") || ReadFloats(entry["border"], 4, border);
        if (!named || !inside || !pivotOk || !borderOk) {
            Log::Error("[SpriteAtlas] Skipping entry " + std::to_string(i) + " of \"" + name +
                       "\": it needs a name and a rectangle inside the picture");
            continue;
        }
        sprites.push_back(std::make_shared<Sprite>(texture, Rect{rect[0], rect[1], rect[2], rect[3]}, Vector2{pivot[0], pivot[1]},
                                                   SpriteBorder{border[0], border[1], border[2], border[3]},
                                                   entry["name"].get<std::string>()));
    }
    return std::make_shared<SpriteAtlas>(std::move(name), std::move(texture), std::move(sprites));
}

nlohmann::json SpriteAtlas::ToSidecar(const std::vector<std::shared_ptr<Sprite>>& sprites) {
    auto list = nlohmann::json::array();
    for (const auto& s : sprites) {
        nlohmann::json entry{{"name", s->name},
                             {"rect", {s->rect().x, s->rect().y, s->rect().width, s->rect().height}},
                             {"pivot", {s->pivot.x, s->pivot.y}}};
        // Left out when no edge is positive; FromSidecar then reads it back as four zeros.
        if (!s->border.empty()) entry["border"] = {s->border.left, s->border.bottom, s->border.right, s->border.top};
        list.push_back(std::move(entry));
    }
    return {{"sprites", std::move(list)}};
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadResource(std::string_view path) {
    auto texture = Resources::Load<Texture>(path);
    if (!texture) return nullptr;
    const std::string name(path);
    // Looked up before it is read so that a missing sidecar, which is normal, stays silent and
    // only an unreadable one is logged.
    const auto sidecarFile = Resources::FindFile(std::string(path) + ".sprites", {".json"});
    if (sidecarFile.empty()) return std::make_shared<SpriteAtlas>(name, texture, std::vector{Sprite::Create(texture)});
    const auto sidecar = Resources::LoadJson(std::string(path) + ".sprites", {".json"});
    if (!sidecar) {
        Log::Error("[SpriteAtlas] Cannot read the sidecar of \"" + name + "\"; using the whole picture");
        return std::make_shared<SpriteAtlas>(name, texture, std::vector{Sprite::Create(texture)});
    }
    return FromSidecar(name, std::move(texture), *sidecar);
}

} // namespace Engine
