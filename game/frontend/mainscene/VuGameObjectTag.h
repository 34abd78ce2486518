#pragma once
// VuGameObjectTag: a text tag on a scene object with a running number per tag text, so code can
// find tagged widgets in creation order ("ShopItem" + an item id, "DeckCard" + a card id).
// The registry of live tags is process-wide; a tag joins it when it starts, and destroyed tags
// are pruned at the next start. Matching ignores letter case; numbers count per exact text.
// Main thread only.
#include <string>
#include <unordered_map>
#include <vector>

#include "core/base/HashedString.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"

namespace Pemble::Unity {

class VuGameObjectTag final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    std::string m_tag;
    const std::string& tag() const { return m_tag; }
    int tagNumber() const { return m_tagNumber; }

    void Start() override;
    bool Equals(const std::string& text) const;
    bool Equals(const VuGameObjectTag* other) const;

    static bool HasTag(const Engine::SceneObject* object, const std::string& tag);
    static VuGameObjectTag* AddTag(Engine::SceneObject* object, const std::string& tag);   // none when present or no object
    static std::vector<VuGameObjectTag*> FindAllTags(const std::string& tag, bool allowDuplicateObjects);
    static void ResetRegistry();                   // forgets every tag and count (tests, the soft reset)

private:
    int m_tagNumber = 0;
    static std::unordered_map<Hexling::Core::HashedString, int, Hexling::Core::HashedStringHasher>& tagReferenceCounts();
    static std::vector<Engine::Ref<VuGameObjectTag>>& tags();
};

struct GameObjectExtensions {
    static VuGameObjectTag* AddTag(Engine::SceneObject* object, const std::string& tag) { return VuGameObjectTag::AddTag(object, tag); }
};

}  // namespace Pemble::Unity
