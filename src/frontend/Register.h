#pragma once
namespace kovel {
class ScriptRegistry;
// Registers every script of the front end with its fields and operations.
void registerFrontendScripts(ScriptRegistry& registry);
}  // namespace kovel
