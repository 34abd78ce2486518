#pragma once
// Exception classes of the core types, named after the failures they report.

#include <stdexcept>

namespace Hexling::Core {

// An operation that is not valid in the object's current state ("Value is null").
class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// An argument that the operation does not accept (a duplicate key, a foreign type).
class ArgumentException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Data that is not in the form its decoder expects (bad Base64, a broken gzip stream).
class InvalidDataException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Hexling::Core
