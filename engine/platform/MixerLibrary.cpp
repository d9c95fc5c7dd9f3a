/*
 * Fills a table of SDL_mixer functions, either from the linked library or by opening the shared
 * library and looking up each name. Get runs LoadTable once and gives out the table only if every
 * function was found; callers make their calls through it.
 */
#include "engine/platform/MixerLibrary.h"

#include <SDL.h>

#include <initializer_list>

namespace engine {
namespace {

#ifndef ROOMHOP_MIXER_LINKED
// Tried in order; the first that loads is used.
constexpr std::initializer_list<const char*> kLibraryNames = {
#if defined(_WIN32)
    "SDL2_mixer.dll",
#elif defined(__APPLE__)
    "libSDL2_mixer-2.0.0.dylib",
    "libSDL2_mixer.dylib",
#else
    "libSDL2_mixer-2.0.so.0",
    "libSDL2_mixer.so",
#endif
};

template <typename Function>
bool Bind(void* library, const char* name, Function& slot, std::string& error) {
    slot = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    if (!slot) error = std::string("SDL_mixer has no ") + name;
    return slot != nullptr;
}
#endif

struct Loaded {
    MixerLibrary Table;
    bool Ok = false;
    std::string Error;
};

// A failure part way leaves some slots filled, but Ok stays false, so Get does not hand that table
// out.
Loaded LoadTable() {
    Loaded loaded;
    MixerLibrary& t = loaded.Table;
#ifdef ROOMHOP_MIXER_LINKED
    // Filled by position, so this order must match the order of the members in MixerLibrary.
    t = {&Mix_Init,      &Mix_Quit,       &Mix_OpenAudioDevice, &Mix_QuerySpec,
         &Mix_HookMusic, &Mix_CloseAudio, &Mix_LoadWAV_RW,      &Mix_FreeChunk};
    loaded.Ok = true;
#else
    void* library = nullptr;
    for (const char* name : kLibraryNames)
        if ((library = SDL_LoadObject(name))) break;
    if (!library) {
        loaded.Error = std::string("cannot load SDL_mixer: ") + SDL_GetError();
        return loaded;
    }
    // Never unloaded: its device thread and atexit handlers may outlive any owner here.
    std::string& e = loaded.Error;
    // The && chain stops at the first missing function, so the error names that one.
    loaded.Ok =
        Bind(library, "Mix_Init", t.Init, e) && Bind(library, "Mix_Quit", t.Quit, e) &&
        Bind(library, "Mix_OpenAudioDevice", t.OpenAudioDevice, e) &&
        Bind(library, "Mix_QuerySpec", t.QuerySpec, e) && Bind(library, "Mix_HookMusic", t.HookMusic, e) &&
        Bind(library, "Mix_CloseAudio", t.CloseAudio, e) &&
        Bind(library, "Mix_LoadWAV_RW", t.LoadWAV_RW, e) && Bind(library, "Mix_FreeChunk", t.FreeChunk, e);
#endif
    return loaded;
}

}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string& error) {
    // A static local is initialised once, even with several threads calling. A failure is kept as
    // well: later calls return the same error without another try.
    static const Loaded loaded = LoadTable();
    if (!loaded.Ok) {
        error = loaded.Error;
        return nullptr;
    }
    return &loaded.Table;
}

}  // namespace engine
