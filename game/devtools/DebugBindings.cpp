/*
 * Turns a template's list of bindings into DebugBinding entries, and those entries into live
 * signal connections. The reader stores the action and argument texts at once but defers finding
 * each control by its path, since the object may not be there yet. Connecting therefore has to
 * come after the deferred steps, because an entry without a control is passed over.
 */
#include "devtools/DebugBindings.h"

#include <nlohmann/json.hpp>

#include "core/base/TextFormat.h"
#include "core/base/VuLogger.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"

namespace Pemble::Unity {

Engine::FieldDescriptor DebugBindingsFieldOf(std::function<std::vector<DebugBinding>*(Engine::Component&)> member) {
    Engine::FieldDescriptor f;
    f.name = "bindings";
    f.read = [member](Engine::Component& c, const nlohmann::json& j, Engine::TemplateContext& ctx, std::string& error) {
        constexpr std::size_t kMaxBindings = 64;
        if (!j.is_array() || j.size() > kMaxBindings) {
            error = "the field \"bindings\" is not a list of at most 64 controls";
            return false;
        }
        // Sized before any entry is read, so the deferred steps can write to their entry by index.
        // Entries from an earlier read are replaced.
        member(c)->assign(j.size(), {});
        for (std::size_t i = 0; i < j.size(); ++i) {
            const auto& entry = j[i];
            // A missing key yields a null value, so it fails the same test as a value of the wrong
            // type. The object test comes first because value() throws on anything else.
            if (!entry.is_object() || !entry.value("control", nlohmann::json()).is_string() || !entry.value("action", nlohmann::json()).is_string()) {
                error = "binding " + std::to_string(i) + " needs the texts \"control\" and \"action\"";
                return false;
            }
            auto& binding = (*member(c))[i];
            binding.action = entry["action"].get<std::string>();
            if (entry.contains("argument") && entry["argument"].is_string()) binding.argument = entry["argument"].get<std::string>();
            const std::string path = entry["control"].get<std::string>();
            const Engine::Ref<Engine::Component> self(&c);
            // Holds a reference to the component and an index, not a pointer to the entry, which
            // would dangle if the list were assigned again.
            ctx.Defer([self, i, path, member, &ctx](std::string& err) {
                auto* object = ctx.Resolve(path);
                auto* control = object ? object->GetComponent<Engine::UI::Selectable>() : nullptr;
                if (control == nullptr) {
                    err = "binding " + std::to_string(i) + " names \"" + path + "\", which is not a control of the template";
                    return false;
                }
                if (auto* owner = self.GetIncludingDestroyed()) (*member(*owner))[i].control = control;
                return true;
            });
        }
        return true;
    };
    // Writes an empty list whatever the component holds, so bindings are not carried over by
    // writing a component out.
    f.write = [](const Engine::Component&, const Engine::TemplateContext&) -> nlohmann::json { return nlohmann::json::array(); };
    return f;
}

std::vector<Engine::Subscription> ConnectDebugBindings(const std::vector<DebugBinding>& bindings, const std::string& owner,
                                                      std::function<bool(const std::string& action, const std::string& value)> invoke) {
    std::vector<Engine::Subscription> tokens;
    // Holds its own copies of the callback and the owner's name, since the connections outlive
    // this call.
    auto run = [invoke, owner](const std::string& action, const std::string& value) {
        if (!invoke(action, value)) Hexling::Core::VuLogger::LogWarning("Debug", "[" + owner + "] No control action named \"" + action + "\"");
    };
    for (const auto& binding : bindings) {
        auto* control = binding.control.Get();
        if (control == nullptr) continue;
        const std::string action = binding.action, argument = binding.argument;
        // The control's type decides which signal is used. Only a button passes the stored
        // argument; the others pass their new value, and a control of another type gets no
        // connection.
        if (auto* button = dynamic_cast<Engine::UI::Button*>(control)) {
            tokens.push_back(button->onClick.Connect([run, action, argument] { run(action, argument); }));
        } else if (auto* toggle = dynamic_cast<Engine::UI::Toggle*>(control)) {
            tokens.push_back(toggle->onValueChanged.Connect([run, action](bool on) { run(action, on ? "true" : "false"); }));
        } else if (auto* field = dynamic_cast<Engine::UI::InputField*>(control)) {
            tokens.push_back(field->onValueChanged.Connect([run, action](const std::string& text) { run(action, text); }));
        } else if (auto* slider = dynamic_cast<Engine::UI::Slider*>(control)) {
            tokens.push_back(slider->onValueChanged.Connect(
                [run, action](float value) { run(action, Hexling::Core::Format("{0}", static_cast<double>(value))); }));
        }
    }
    return tokens;
}

}  // namespace Pemble::Unity
