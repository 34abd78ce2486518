#pragma once
// VuUsable<TType>: base of disposable classes that share one default-made TType instance,
// created on first use.

namespace Hexling::Core {

template <class TType>
class VuUsable {
public:
    virtual ~VuUsable() = default;
    virtual void Dispose() = 0;

    static TType& instance() {                     // the shared instance, made on first use
        static TType shared{};
        return shared;
    }
};

}  // namespace Hexling::Core
