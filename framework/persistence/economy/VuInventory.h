#pragma once
// VuInventory: a named, persistent bag of typed items.
//
// Saved under "<name>_items" as a JSON array of {"Key": full type name,
// "Value": the item's own JSON text}; rebuilt at load by looking each type
// name up in the type registry. Only registered types that are inventory
// items are ever created from a save: any other name is reported as unknown
// and its item dropped (the other items load). Items are shared objects: the
// lists the lookups return hold the stored items themselves.
// Create() registers the inventory with the save system when one exists and
// loads it at once when that save system has already loaded. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/collections/IRestriction.h"
#include "core/json/JsonRecord.h"
#include "core/reflection/TypeInfo.h"
#include "persistence/save/ISavableSystem.h"

namespace Hexling::Core {

// The base of every item an inventory holds. An item type registers itself
// with the type registry under its full name with VuInventoryItem among its
// bases, and declares its JSON members with ZEPH_JSON_VIRTUAL() beside
// ZEPH_JSON_FIELDS so it is written and read as its own type.
class VuInventoryItem {
public:
    virtual ~VuInventoryItem() = default;
    virtual void ZephJsonWrite(JsonWriter& writer) const = 0;
    virtual void ZephJsonRead(const nlohmann::json& node) = 0;
    // The item's own equality test, used by the default comparator; identity unless overridden.
    virtual bool Equals(const VuInventoryItem& other) const { return this == &other; }
};

class VuInventory : public Hexling::Core::Serialization::ISavableSystem {
public:
    using Item = std::shared_ptr<VuInventoryItem>;
    using Restriction = std::shared_ptr<const IRestriction<VuInventoryItem>>;
    using Restrictions = std::vector<Restriction>;
    using ItemComparator = std::function<bool(const VuInventoryItem& lhs, const VuInventoryItem& rhs)>;
    using UnknownTypeCallback = std::function<void(const std::string& itemJson, const std::string& typeName)>;
    using FailedToInstantiateCallback = std::function<void(const std::string& itemJson, const TypeInfo& type)>;

    // Admits exactly the items of type T or of a type derived from it.
    template <typename T>
    class RestrictType : public IRestriction<VuInventoryItem> {
    public:
        bool CanUseItem(const VuInventoryItem& item) const override { return dynamic_cast<const T*>(&item) != nullptr; }
    };

    // A new inventory, registered with (and loaded from) the save system when one exists.
    static std::shared_ptr<VuInventory> Create(std::string name);
    explicit VuInventory(std::string name);

    const std::string& name() const { return m_name; }
    const std::string& saveKey() const { return m_saveKey; }
    std::vector<UnknownTypeCallback> onItemWithUnknownType;            // a saved item names no known item type
    std::vector<FailedToInstantiateCallback> onItemFailedToInstantiate; // a saved item of a known type cannot be rebuilt

    void Save(Hexling::Core::Serialization::VuSavingContext& context) override;
    void Load(Hexling::Core::Serialization::VuLoadingContext& context) override;

    virtual int GetItemCount(const Restrictions& restrictions = {}) const;
    virtual std::vector<Item> GetItems(const Restrictions& restrictions = {}) const;
    template <typename T>
    std::vector<std::shared_ptr<T>> GetItemsOfType(const Restrictions& restrictions = {}) const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& item : GetItems(restrictions)) {
            if (auto typed = std::dynamic_pointer_cast<T>(item)) found.push_back(std::move(typed));
        }
        return found;
    }
    virtual bool DoesItemExist(const VuInventoryItem& item, const ItemComparator& comparator = {}) const;
    virtual bool AddItem(Item item);
    virtual bool RemoveItem(const VuInventoryItem& item, const ItemComparator& comparator = {});
    virtual void ClearContents();
    static bool ItemsEqual(const VuInventoryItem& lhs, const VuInventoryItem& rhs) { return lhs.Equals(rhs); }

private:
    static bool Admits(const VuInventoryItem& item, const Restrictions& restrictions);

    std::string m_name;
    std::string m_saveKey;
    std::vector<Item> m_items;
};

} // namespace Hexling::Core
