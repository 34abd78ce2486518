#include "core/json/IJsonSerializer.h"

#include "core/reflection/TypeRegistry.h"

ZEPH_REGISTER_TYPE(Hexling::Core::IJsonSerializer, "Hexling.Core.IJsonSerializer");
