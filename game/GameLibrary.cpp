// The game library: everything of Roomhop above the engine. Each folder is one subsystem.
namespace roomhop {
const char* GameName() { return "Roomhop"; }
}  // namespace roomhop
