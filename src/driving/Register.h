#pragma once
namespace kovel {
class ScriptRegistry;
// Registers every script of the driving scene with its fields and operations.
void registerDrivingScripts(ScriptRegistry& registry);
}  // namespace kovel
