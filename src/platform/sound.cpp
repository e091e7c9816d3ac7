#include "platform/sound.h"

#include "platform/sound_output.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <algorithm>
#include <cstdint>
#include <dlfcn.h>
#include <string>

namespace morvena {

namespace {

std::uint32_t le32(std::string_view b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// The sound module, loaded once, at the first sound. Not on a thread of its own while the program
// starts: the dynamic loader's lock, which loading the module holds for milliseconds, is the one
// every new thread and every plug-in Qt loads must take, so start-up would stop at each.
struct SoundModule {
    MakeSoundOutput make = nullptr;
    AudioOutputPresentFn outputPresent = nullptr;
};

SoundModule openSoundModule()
{
    const std::string path =
        (QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kSoundModuleFile)).toStdString();
    // Never closed: the Qt objects it makes live until the program ends.
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle)
        return {};
    SoundModule m;
    m.make = reinterpret_cast<MakeSoundOutput>(dlsym(handle, kMakeSoundOutputName));
    m.outputPresent = reinterpret_cast<AudioOutputPresentFn>(dlsym(handle, kAudioOutputPresentName));
    if (!m.make || !m.outputPresent)
        return {};
    return m;
}

const SoundModule& soundModule()
{
    static const SoundModule module = openSoundModule();
    return module;
}

// Plays through the sound module from the first play() on; silence when the module is missing
// or no audio output exists. The wait it returns comes from the file's header either way.
class ModuleSoundPlayer : public SoundPlayer {
public:
    int play(const QString& path, int capMs) override
    {
        const int wait = soundWaitMs(path, capMs);
        if (!QFile::exists(path))
            return 0;
        if (SoundOutput* out = output())
            out->start(path);
        return wait;
    }
    void stop() override
    {
        if (output_)
            output_->stop();
    }

private:
    SoundOutput* output()
    {
        if (!looked_) {
            looked_ = true;
            const SoundModule& m = soundModule();
            if (m.make && audioOutputPresent())
                output_.reset(m.make());
        }
        return output_.get();
    }

    bool looked_ = false;
    std::unique_ptr<SoundOutput> output_;
};

} // namespace

std::optional<int> wavDurationMs(std::string_view b, std::optional<std::uint64_t> fileSize)
{
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
        return std::nullopt;
    const std::uint64_t total = fileSize ? std::max<std::uint64_t>(*fileSize, b.size()) : b.size();
    std::uint32_t byteRate = 0;
    std::optional<std::uint64_t> dataSize;
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const std::string_view id = b.substr(pos, 4);
        const std::uint32_t size = le32(b, pos + 4);
        const std::size_t body = pos + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > b.size())
                return std::nullopt;
            byteRate = le32(b, body + 8);
        } else if (id == "data") {
            // A truncated file plays what it holds.
            dataSize = std::min<std::uint64_t>(size, total - body);
            break;
        }
        const std::uint64_t next = static_cast<std::uint64_t>(body) + size + (size & 1u);
        if (next > b.size())
            break;
        pos = static_cast<std::size_t>(next);
    }
    if (byteRate == 0 || !dataSize)
        return std::nullopt;
    const std::uint64_t ms = *dataSize * 1000u / byteRate;
    return static_cast<int>(std::min<std::uint64_t>(ms, INT32_MAX));
}

std::optional<int> wavFileDurationMs(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The header and the chunks before "data" sit at the start of the file.
    const QByteArray head = f.read(64 * 1024);
    return wavDurationMs(std::string_view(head.constData(), static_cast<std::size_t>(head.size())),
                         static_cast<std::uint64_t>(f.size()));
}

int soundWaitMs(const QString& path, int capMs)
{
    const auto d = wavFileDurationMs(path);
    if (!d)
        return 0;
    return std::clamp(*d, 0, std::max(capMs, 0));
}

int SilentSoundPlayer::play(const QString& path, int capMs)
{
    lastPath_ = path;
    ++playCount_;
    return soundWaitMs(path, capMs);
}

bool audioOutputPresent()
{
    // Looked up once: the sound system's client is made once per process and warns only then.
    static const bool present = [] {
        const SoundModule& m = soundModule();
        return m.outputPresent && m.outputPresent();
    }();
    return present;
}

std::unique_ptr<SoundPlayer> createSoundPlayer()
{
    if (!qEnvironmentVariableIsEmpty("MORVENA_NO_SOUND"))
        return std::make_unique<SilentSoundPlayer>();
    if (QGuiApplication::platformName() == QStringLiteral("offscreen") ||
        QGuiApplication::platformName() == QStringLiteral("minimal"))
        return std::make_unique<SilentSoundPlayer>();
    return std::make_unique<ModuleSoundPlayer>();
}

} // namespace morvena
