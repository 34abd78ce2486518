#pragma once
// What the developer tools' template files may name: the debug panel, its widgets, the debug
// console, its panels and views. Registered at composition, before any template is read.
namespace Zeph {

class DevtoolsTemplates {
public:
    static void Register();
};

}  // namespace Zeph
