#pragma once
// Thrown by the constructor of a second plain singleton of one type.

#include <stdexcept>
#include <typeinfo>

#include "core/loader/VuSingletonUtility.h"

namespace Hexling::Core {

class SingletonAlreadyExistsException : public std::runtime_error {
public:
    explicit SingletonAlreadyExistsException(const std::type_info& type)
        : std::runtime_error("The singleton type `" + VuSingletonUtility::FullName(type) + "` already exists") {}
};

}  // namespace Hexling::Core
