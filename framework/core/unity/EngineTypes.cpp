// Engine types the services look up by name: the resource loader asks whether
// sprite atlases exist before it looks a sprite up in one.

#include "core/reflection/TypeRegistry.h"
#include "engine/render/SpriteAtlas.h"

ZEPH_REGISTER_TYPE(Engine::SpriteAtlas, std::string(Engine::SpriteAtlas::kTypeName));
