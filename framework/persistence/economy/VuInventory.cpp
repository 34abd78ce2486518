/*
 * Holds a list of shared items and writes it to the save as pairs of type name and JSON text. Save
 * finds each item's registered name from its dynamic type; Load uses that name to create the
 * object again and lets it read its own text. Queries filter the list through restrictions, while
 * lookups and removals use a comparator.
 */
#include "persistence/economy/VuInventory.h"

#include "core/reflection/TypeRegistry.h"
#include "persistence/PersistenceLog.h"
#include "persistence/serialization/VuJsonBridge.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveSystem.h"
#include "persistence/save/VuSavingContext.h"

namespace Hexling::Core {

namespace Log = Serialization::Log;
namespace Bridge = Serialization::VuJsonBridge;

namespace {

// One saved item: its type's full name and its own JSON text.
struct SavedItem {
    // The field names also serve as the JSON names, so renaming one would cut off existing saves.
    std::string Key;
    std::string Value;
};
ZEPH_JSON_RECORD(SavedItem, Key, Value)

std::string ItemJson(const VuInventoryItem& item) {
    // The item is stored as text inside the record, so Load can read the whole list before it
    // knows a single item type.
    return Bridge::Serializer().SerializeWith([&item](JsonWriter& writer) { item.ZephJsonWrite(writer); }, false);
}

} // namespace

std::shared_ptr<VuInventory> VuInventory::Create(std::string name) {
    auto inventory = std::make_shared<VuInventory>(std::move(name));
    if (const auto saveSystem = Serialization::VuSaveSystem::instance()) {
        // Registration needs a shared_ptr, hence a factory and not the constructor. A save that
        // was read earlier is applied right after it; without a save system the inventory still
        // works but is not registered for saving.
        saveSystem->RegisterSystem(inventory);
        if (const auto& context = saveSystem->lastLoadingContext()) inventory->Load(*context);
    }
    return inventory;
}

// The key is built from m_name because the argument has been moved from, so m_name must stay
// declared before m_saveKey. A name "bag" gives "bag_items"; inventories with equal names share
// one key.
VuInventory::VuInventory(std::string name) : m_name(std::move(name)), m_saveKey(m_name + "_items") {}

void VuInventory::Save(Serialization::VuSavingContext& context) {
    std::vector<SavedItem> saved;
    saved.reserve(m_items.size());
    for (const auto& item : m_items) {
        const auto& held = *item;
        const TypeInfo* type = TypeRegistry::Instance().Find(std::type_index(typeid(held)));
        if (!type) {
            // A type that is not registered could never be rebuilt: skipping it keeps every other save working.
            Log::Error("[InventoryManager] Save: The item type " + std::string(typeid(held).name()) +
                       " is not registered and is left out of the save");
            continue;
        }
        saved.push_back(SavedItem{type->fullName(), ItemJson(*item)});
    }
    context.SaveObject(m_saveKey, saved);
}

void VuInventory::Load(Serialization::VuLoadingContext& context) {
    // Loading replaces the contents, even when the save has no items under this key.
    ClearContents();
    const auto saved = context.LoadObject<std::vector<SavedItem>>(m_saveKey, {});
    for (const SavedItem& pair : saved) {
        const TypeInfo* type = TypeRegistry::Instance().FindByFullName(pair.Key);
        if (!type || !type->IsA<VuInventoryItem>()) {
            Log::Error("[InventoryManager] Load: Could not find the type <i>\"" + pair.Key + "\"</i> to load the item from");
            // The item does not enter the list, so the next Save omits it; these callbacks are the
            // chance to keep its text.
            for (const auto& callback : onItemWithUnknownType) {
                if (callback) callback(pair.Value, pair.Key);
            }
            continue;
        }
        std::shared_ptr<VuInventoryItem> item;
        try {
            item = type->Create<VuInventoryItem>();
            if (item) item->ZephJsonRead(Bridge::ReadJson(pair.Value));
        } catch (const std::exception& failure) {
            Log::Exception(failure);
            // Drops a half-read object, so that a throw is handled below just like a Create that
            // returned null, and the remaining items still load.
            item.reset();
        }
        if (!item) {
            for (const auto& callback : onItemFailedToInstantiate) {
                if (callback) callback(pair.Value, *type);
            }
            Log::Error("[InventoryManager] Load: Could not instantiate the item with the type <i>\"" + pair.Key + "\"</i>");
            continue;
        }
        AddItem(std::move(item));
    }
}

// An item must pass every restriction; null entries are skipped and an empty list admits
// everything.
bool VuInventory::Admits(const VuInventoryItem& item, const Restrictions& restrictions) {
    for (const auto& restriction : restrictions) {
        if (restriction && !restriction->CanUseItem(item)) return false;
    }
    return true;
}

int VuInventory::GetItemCount(const Restrictions& restrictions) const {
    int count = 0;
    for (const auto& item : m_items) count += Admits(*item, restrictions);
    return count;
}

std::vector<VuInventory::Item> VuInventory::GetItems(const Restrictions& restrictions) const {
    std::vector<Item> found;
    for (const auto& item : m_items) {
        if (Admits(*item, restrictions)) found.push_back(item);
    }
    return found;
}

bool VuInventory::DoesItemExist(const VuInventoryItem& item, const ItemComparator& comparator) const {
    const ItemComparator& compare = comparator ? comparator : ItemComparator(&VuInventory::ItemsEqual);
    for (const auto& stored : m_items) {
        if (compare(item, *stored)) return true;
    }
    return false;
}

bool VuInventory::AddItem(Item item) {
    // Keeps null out of m_items, which the other methods rely on when they dereference entries.
    // Duplicates are allowed.
    if (!item) return false;
    m_items.push_back(std::move(item));
    return true;
}

bool VuInventory::RemoveItem(const VuInventoryItem& item, const ItemComparator& comparator) {
    const ItemComparator compare = comparator ? comparator : ItemComparator(&VuInventory::ItemsEqual);
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (compare(item, **it)) {
            // Only the first match goes, so equal items further on remain. The return must follow
            // at once: erase invalidates `it`, and `item` may refer to the object just released.
            m_items.erase(it);
            return true;
        }
    }
    return false;
}

void VuInventory::ClearContents() { m_items.clear(); }

} // namespace Hexling::Core

ZEPH_REGISTER_TYPE(Hexling::Core::VuInventoryItem, "Hexling.Core.VuInventoryItem");
// NoFactory, because an inventory needs a name: the registry knows the type but cannot create one.
ZEPH_REGISTER_TYPE(Hexling::Core::VuInventory, "Hexling.Core.VuInventory",
                   Hexling::Core::Bases<Hexling::Core::Serialization::ISavableSystem>{}, Hexling::Core::NoFactory{});
