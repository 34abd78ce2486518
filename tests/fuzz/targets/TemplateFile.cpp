// Template files, which downloaded content can replace: a text the resource loader reads as
// JSON (within the engine's limits) is checked as a template file is. Checking never throws;
// a template it accepts builds its tree without throwing, and the tree written back out is
// accepted again.
// seeds: data/Resources/*.prefab.json
// links: composition

#include "app/Composition.h"
#include "engine/object/Object.h"
#include "engine/resources/Json.h"
#include "engine/resources/Prototype.h"
#include "engine/resources/TemplateFile.h"
#include "engine/scene/SceneObject.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Setup();
    static const bool registered = [] {
        Zeph::RegisterComponentTypes();   // the components the game's templates name
        return true;
    }();
    (void)registered;
    auto document = Engine::ParseJson(Fuzz::AsText(data, size));
    if (!document) return 0;
    std::shared_ptr<Engine::Prototype> prototype;
    Fuzz::NeverThrows("checking a template", [&] { prototype = Engine::TemplateFile::FromJson("Fuzz/template", std::move(*document), "fuzz.prefab.json"); });
    if (!prototype) return 0;
    nlohmann::json written;
    Fuzz::NeverThrows("building an accepted template", [&] {
        Engine::SceneObject* root = prototype->Instantiate();
        Fuzz::Check(root != nullptr, "an accepted template did not build");
        written = Engine::TemplateFile::Write(*root);
        Engine::Object::DestroyImmediate(root);
    });
    std::shared_ptr<Engine::Prototype> again;
    Fuzz::NeverThrows("checking a written template", [&] { again = Engine::TemplateFile::FromJson("Fuzz/again", written, "fuzz-again.prefab.json"); });
    Fuzz::Check(again != nullptr, "the tree an accepted template built is refused when written back out", written.dump().substr(0, 400));
    return 0;
}
