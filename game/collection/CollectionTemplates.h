#pragma once
// What the collection templates may name: the hub, the deck builder, the carousels and their
// entries, with their authored fields. Call once at start-up, before the UI manager loads (the
// composition does).
namespace Zeph {

class CollectionTemplates {
public:
    static void Register();
};

}  // namespace Zeph
