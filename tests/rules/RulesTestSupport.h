#pragma once

// Small helpers shared by the rule-service tests: the JSON serializer installed for a scope.

#include <memory>
#include <string>
#include <vector>

#include "core/text/VuTextTools.h"
#include "core/json/VuUnityJsonSerializer.h"

namespace RulesTest {

class ScopedSerializer {
public:
    ScopedSerializer() : m_previous(Hexling::Core::VuTextTools::jsonSerializer) {
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
    }
    ~ScopedSerializer() { Hexling::Core::VuTextTools::jsonSerializer = m_previous; }
    ScopedSerializer(const ScopedSerializer&) = delete;
    ScopedSerializer& operator=(const ScopedSerializer&) = delete;

private:
    std::shared_ptr<Hexling::Core::IJsonSerializer> m_previous;
};

}  // namespace RulesTest
