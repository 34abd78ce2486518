#pragma once

// One-line member declarations for records written and read as JSON.
//
//   struct Deck { std::string id; int deckIndex = 0; std::vector<Card> cards; };
//   ZEPH_JSON_RECORD(Deck, id, deckIndex, cards)          // beside the type, same namespace
//
//   class Letter { ZEPH_JSON_FIELDS(Letter, id, body) ... }; // inside the class: reaches private members
//   ZEPH_JSON_RECORD_DERIVED(DailyQuest, Quest, lastDateUsed) // base members first, then these
//   ZEPH_JSON_ENUM(CurrencyType, Soft, Hard, Upgrade)      // member names, for dictionary keys
//
// Members are written in the order listed, under their C++ names. For computed
// members write the function by hand:
//   inline auto ZephJsonMembers(const Cost*) {
//       return std::make_tuple(Json::Field("amounts", &Cost::amounts),
//                              Json::Property("kind", &Cost::kind));   // written, not read
//   }
// Records reached through a base pointer put ZEPH_JSON_VIRTUAL() in every class
// of the hierarchy so the object's own type decides what is written and read.
// No type names are written, so reading into an empty pointer creates the
// pointer's declared type; fill an existing object to keep its own type.

#include <array>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/json/JsonCodec.h"
#include "core/json/JsonPreprocessor.h"

#define ZEPH_JSON_FIELD_(Type, member) ::Hexling::Core::Json::Field(#member, &Type::member)
#define ZEPH_JSON_ENUM_ENTRY_(Type, name) std::pair<Type, std::string_view>{Type::name, #name}

#define ZEPH_JSON_RECORD(Type, ...)                                                         \
    inline auto ZephJsonMembers(const Type*) {                                              \
        return std::make_tuple(ZEPH_PP_FOR_EACH(ZEPH_JSON_FIELD_, Type, __VA_ARGS__));       \
    }

#define ZEPH_JSON_FIELDS(Type, ...)                                                         \
    friend auto ZephJsonMembers(const Type*) {                                              \
        return std::make_tuple(ZEPH_PP_FOR_EACH(ZEPH_JSON_FIELD_, Type, __VA_ARGS__));       \
    }

#define ZEPH_JSON_RECORD_DERIVED(Type, Base, ...)                                           \
    inline auto ZephJsonMembers(const Type*) {                                              \
        return std::tuple_cat(ZephJsonMembers(static_cast<const Base*>(nullptr)),           \
                              std::make_tuple(ZEPH_PP_FOR_EACH(ZEPH_JSON_FIELD_, Type, __VA_ARGS__))); \
    }

#define ZEPH_JSON_FIELDS_DERIVED(Type, Base, ...)                                           \
    friend auto ZephJsonMembers(const Type*) {                                              \
        return std::tuple_cat(ZephJsonMembers(static_cast<const Base*>(nullptr)),           \
                              std::make_tuple(ZEPH_PP_FOR_EACH(ZEPH_JSON_FIELD_, Type, __VA_ARGS__))); \
    }

#define ZEPH_JSON_VIRTUAL()                                                                 \
    virtual void ZephJsonWrite(::Hexling::Core::JsonWriter& zephWriter) const {             \
        ::Hexling::Core::Json::WriteRecord(zephWriter, *this);                              \
    }                                                                                       \
    virtual void ZephJsonRead(const ::nlohmann::json& zephNode) {                           \
        ::Hexling::Core::Json::ReadRecordMembers(zephNode, *this);                          \
    }

// ZEPH_JSON_VIRTUAL() spelled for a class whose base already has it, where the class marks
// its other overrides (clang asks for "override" on all of them or none).
#define ZEPH_JSON_OVERRIDE()                                                                \
    void ZephJsonWrite(::Hexling::Core::JsonWriter& zephWriter) const override {            \
        ::Hexling::Core::Json::WriteRecord(zephWriter, *this);                              \
    }                                                                                       \
    void ZephJsonRead(const ::nlohmann::json& zephNode) override {                          \
        ::Hexling::Core::Json::ReadRecordMembers(zephNode, *this);                          \
    }

#define ZEPH_JSON_ENUM(Type, ...)                                                           \
    constexpr auto ZephJsonEnumNames(const Type*) {                                         \
        return std::array{ZEPH_PP_FOR_EACH(ZEPH_JSON_ENUM_ENTRY_, Type, __VA_ARGS__)};      \
    }

// For an enumeration declared inside a class: put this in the class body.
#define ZEPH_JSON_NESTED_ENUM(Type, ...)                                                    \
    friend constexpr auto ZephJsonEnumNames(const Type*) {                                  \
        return std::array{ZEPH_PP_FOR_EACH(ZEPH_JSON_ENUM_ENTRY_, Type, __VA_ARGS__)};      \
    }
