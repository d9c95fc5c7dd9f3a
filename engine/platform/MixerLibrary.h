#pragma once
// SDL_mixer's entry points, opened the first time sound starts. On a Linux desktop its decoders
// bring in some thirty further libraries (a MIDI synthesiser, trackers, MP3, FLAC, Opus...), which
// cost about 6 ms and several megabytes at every start; a run that never opens a sound device
// (headless, or a machine without one) never loads them. Where the build links SDL_mixer
// directly (ROOMHOP_MIXER_LINKED), the same table points at the linked functions.
#include <SDL_mixer.h>

#include <string>

namespace engine {

struct MixerLibrary {
    decltype(&::Mix_Init) Init = nullptr;
    decltype(&::Mix_Quit) Quit = nullptr;
    decltype(&::Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_HookMusic) HookMusic = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;

    // The table, loaded once and kept until exit; null with `error` when SDL_mixer is missing or
    // lacks one of these functions.
    static const MixerLibrary* Get(std::string& error);
};

}  // namespace engine
