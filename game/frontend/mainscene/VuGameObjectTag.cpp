/*
 * Keeps a process-wide registry of tagged scene objects. Start gives each tag the next number for
 * its text and adds it to the registry; FindAllTags then filters that list and sorts it by number.
 * HasTag and AddTag work on an object's own components and do not consult the registry.
 */
#include "frontend/mainscene/VuGameObjectTag.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "engine/scene/SceneObject.h"

namespace Pemble::Unity {

namespace {

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // plain char can give for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::unordered_map<Hexling::Core::HashedString, int, Hexling::Core::HashedStringHasher>& VuGameObjectTag::tagReferenceCounts() {
    static std::unordered_map<Hexling::Core::HashedString, int, Hexling::Core::HashedStringHasher> counts;
    return counts;
}

std::vector<Engine::Ref<VuGameObjectTag>>& VuGameObjectTag::tags() {
    static std::vector<Engine::Ref<VuGameObjectTag>> live;
    return live;
}

// Components that have already started keep their numbers but are no longer found, and numbering
// begins again at 0.
void VuGameObjectTag::ResetRegistry() {
    tagReferenceCounts().clear();
    tags().clear();
}

void VuGameObjectTag::Start() {
    VuBaseMonoBehaviour::Start();
    // A tag with no text takes no number and is never registered.
    if (m_tag.empty()) return;
    auto& count = tagReferenceCounts()[Hexling::Core::HashedString(m_tag)];
    // The count only grows, so numbers are not reused: after tags 0, 1 and 2, destroying 1 still
    // gives the next one 3.
    m_tagNumber = count;
    count = m_tagNumber + 1;
    std::erase_if(tags(), [](const Engine::Ref<VuGameObjectTag>& tag) { return tag.Get() == nullptr; });
    tags().emplace_back(this);
}

// An empty tag matches nothing, not even an empty query.
bool VuGameObjectTag::Equals(const std::string& text) const { return !m_tag.empty() && Lower(text) == Lower(m_tag); }

bool VuGameObjectTag::Equals(const VuGameObjectTag* other) const {
    return other != nullptr && !other->destroyed() && Equals(other->m_tag);
}

bool VuGameObjectTag::HasTag(const Engine::SceneObject* object, const std::string& tag) {
    if (object == nullptr) return false;
    for (auto* component : object->GetComponents<VuGameObjectTag>())
        if (component->Equals(tag)) return true;
    return false;
}

VuGameObjectTag* VuGameObjectTag::AddTag(Engine::SceneObject* object, const std::string& tag) {
    if (object == nullptr || HasTag(object, tag)) return nullptr;
    auto* component = object->AddComponent<VuGameObjectTag>();
    // The text must be in place before Start runs, since Start reads it to number and register the
    // tag.
    component->m_tag = tag;
    return component;
}

std::vector<VuGameObjectTag*> VuGameObjectTag::FindAllTags(const std::string& tag, bool allowDuplicateObjects) {
    std::vector<VuGameObjectTag*> found;
    std::unordered_set<const Engine::SceneObject*> objects;
    for (const auto& ref : tags()) {
        auto* component = ref.Get();
        if (component == nullptr || component->destroyed()) continue;
        auto* object = component->gameObject();
        // Objects inactive in the hierarchy are left out, though their tags stay registered.
        if (object == nullptr || !object->activeInHierarchy() || !component->Equals(tag)) continue;
        // Without duplicates, the first matching tag in registry order stands for its object.
        if (!allowDuplicateObjects && !objects.insert(object).second) continue;
        found.push_back(component);
    }
    // A stable sort leaves tags with equal numbers in registry order.
    std::stable_sort(found.begin(), found.end(), [](const VuGameObjectTag* a, const VuGameObjectTag* b) { return a->m_tagNumber < b->m_tagNumber; });
    return found;
}

}  // namespace Pemble::Unity
