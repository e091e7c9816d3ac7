#include "platform/sound.h"

#include <QFile>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QAudioDevice>
#include <QSoundEffect>
#include <QUrl>
#include <algorithm>
#include <cstdint>

namespace morvena {

namespace {

std::uint32_t le32(std::string_view b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

class QtSoundPlayer : public SoundPlayer {
public:
    int play(const QString& path, int capMs) override
    {
        const int wait = soundWaitMs(path, capMs);
        if (!QFile::exists(path))
            return 0;
        effect_.stop();
        effect_.setSource(QUrl::fromLocalFile(path));
        effect_.play(); // a failing device only sets the effect's status to Error
        return wait;
    }
    void stop() override { effect_.stop(); }

private:
    QSoundEffect effect_;
};

// The sound server's client prints a warning of its own when it finds no server to talk to
// ("PulseAudioService: pa_context_connect() failed"); for this program that only means silence.
// While the audio outputs are looked up, that one warning is dropped and every other message goes
// on to the handler that was there before.
QtMessageHandler previousHandler = nullptr;

void dropSoundServerWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("PulseAudioService:")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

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
        previousHandler = qInstallMessageHandler(dropSoundServerWarning);
        const bool found = !QMediaDevices::defaultAudioOutput().isNull();
        qInstallMessageHandler(previousHandler);
        return found;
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
    if (!audioOutputPresent())
        return std::make_unique<SilentSoundPlayer>();
    return std::make_unique<QtSoundPlayer>();
}

} // namespace morvena
