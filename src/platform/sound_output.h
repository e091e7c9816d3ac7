#pragma once

#include <QString>

namespace morvena {

// What the sound module (libmorvena_sound.so, beside the executable) gives the program. Qt
// Multimedia and the sound system's client libraries it draws in are loaded with that module at
// the first sound, instead of with the program itself: they are a score of libraries that nothing
// on screen needs, and a silent program (offscreen, or MORVENA_NO_SOUND) never loads them.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts playing a WAV file that exists; a failing device is silence.
    virtual void start(const QString& path) = 0;
    virtual void stop() = 0;
};

// The module's two entry points, looked up by these names.
using MakeSoundOutput = SoundOutput* (*)();
using AudioOutputPresentFn = bool (*)();
inline constexpr const char* kMakeSoundOutputName = "morvena_make_sound_output";
inline constexpr const char* kAudioOutputPresentName = "morvena_audio_output_present";
inline constexpr const char* kSoundModuleFile = "libmorvena_sound.so";

} // namespace morvena
