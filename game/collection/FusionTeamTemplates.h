#pragma once
// What the fusion and team templates may name: the fusion screen and popup, the team screen
// and its rows, with their authored fields. Called by CollectionTemplates::Register.
namespace Zeph::FusionTeamTemplates {

void Register();

}  // namespace Zeph::FusionTeamTemplates
