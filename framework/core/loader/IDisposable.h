#pragma once
// IDisposable: an object that releases what it holds when told to, before it is dropped.
// The soft reset disposes every registered plain singleton and plain module through it.

namespace Hexling::Core {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace Hexling::Core
