#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace morvena {

// Playing time of a WAV file in milliseconds, from its header: the "data" chunk's size divided by
// the byte rate of its "fmt " chunk. `bytes` may be only the start of the file when `fileSize`
// gives its full size; a data chunk longer than the file counts as far as the file goes. Nothing
// for bytes that are not a readable RIFF/WAVE header.
std::optional<int> wavDurationMs(std::string_view bytes, std::optional<std::uint64_t> fileSize = std::nullopt);
// The same for a file; nothing when it cannot be read.
std::optional<int> wavFileDurationMs(const QString& path);

// How long a caller waits for a sound to finish: the header's duration, never more than `capMs`;
// 0 for a missing or unreadable file, so a missing sound never holds anything up.
int soundWaitMs(const QString& path, int capMs);

// WAV playback. play() starts the sound and returns at once with the time the caller may wait
// for it (see soundWaitMs). A missing file or a missing audio device is silence, never an error.
// Waiting is the caller's business, with a timer: nothing here blocks.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual int play(const QString& path, int capMs = kDefaultCapMs) = 0;
    virtual void stop() = 0;

    static constexpr int kDefaultCapMs = 10000;
};

// Plays nothing; still reports the wait from the file's header so timing stays the same.
class SilentSoundPlayer : public SoundPlayer {
public:
    int play(const QString& path, int capMs = kDefaultCapMs) override;
    void stop() override {}
    QString lastPath() const { return lastPath_; }
    int playCount() const { return playCount_; }

private:
    QString lastPath_;
    int playCount_ = 0;
};

// Whether the system offers an audio output. Looked up once per process, through the sound
// module (no module beside the executable: no); where no sound server runs, the answer is no and
// nothing is printed on the terminal.
bool audioOutputPresent();

// The player the program uses: QSoundEffect when an audio output exists, else silence. The
// environment variable MORVENA_NO_SOUND, or the offscreen platform, selects silence. Otherwise the
// first play() loads the sound module, asks for an audio output and plays through QSoundEffect or,
// without one, in silence.
std::unique_ptr<SoundPlayer> createSoundPlayer();

} // namespace morvena
