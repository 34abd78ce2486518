#pragma once
// Makes the front end's screens and components known to the template reader and adds its
// condition numbers (the sequence flag, the quiet main menu). Called once where the program is
// composed, before the UI manager loads; tests call it in their set-up.
namespace Zeph {

struct FrontendTemplates {
    static void Register();
    static void RegisterNumberTypes();
};

}  // namespace Zeph
