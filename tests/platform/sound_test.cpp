#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/sound.h"

using namespace morvena;

namespace {

void put32(std::string& s, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::string& s, std::uint16_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

// A PCM WAV file with `dataBytes` of silence; `declared` is what the data chunk claims.
std::string wav(std::uint32_t sampleRate, std::uint16_t channels, std::uint16_t bits, std::uint32_t dataBytes,
                std::optional<std::uint32_t> declared = std::nullopt, bool extraChunk = false)
{
    std::string s = "RIFF";
    put32(s, 0);
    s += "WAVE";
    if (extraChunk) {
        s += "LIST";
        put32(s, 3);
        s += "abc";
        s.push_back('\0'); // pad byte of an odd chunk
    }
    s += "fmt ";
    put32(s, 16);
    put16(s, 1);
    put16(s, channels);
    put32(s, sampleRate);
    put32(s, sampleRate * channels * bits / 8);
    put16(s, static_cast<std::uint16_t>(channels * bits / 8));
    put16(s, bits);
    s += "data";
    put32(s, declared.value_or(dataBytes));
    s.append(dataBytes, '\0');
    return s;
}

} // namespace

TEST(Sound, DurationComesFromTheWavHeader)
{
    EXPECT_EQ(wavDurationMs(wav(8000, 1, 8, 8000)), 1000);
    EXPECT_EQ(wavDurationMs(wav(22050, 2, 16, 22050)), 250);
    EXPECT_EQ(wavDurationMs(wav(8000, 1, 8, 4000, std::nullopt, true)), 500) << "chunks before fmt are skipped";
    EXPECT_EQ(wavDurationMs(wav(8000, 1, 8, 800, 80000)), 100) << "a truncated file plays what it holds";
    EXPECT_EQ(wavDurationMs(wav(8000, 1, 8, 0)), 0);
}

TEST(Sound, DamagedHeadersHaveNoDuration)
{
    EXPECT_FALSE(wavDurationMs(""));
    EXPECT_FALSE(wavDurationMs("RIFF\0\0\0\0AVI LIST"));
    std::string noData = wav(8000, 1, 8, 10);
    noData.resize(noData.size() - 18);
    EXPECT_FALSE(wavDurationMs(noData));
    std::string zeroRate = wav(0, 1, 8, 10);
    EXPECT_FALSE(wavDurationMs(zeroRate));
    EXPECT_FALSE(wavDurationMs(wav(8000, 1, 8, 8000).substr(0, 30))) << "fmt chunk cut short";
}

TEST(Sound, WaitIsCappedAndAMissingFileIsSilence)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("thunder1.wav"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string bytes = wav(8000, 1, 8, 24000); // 3 s
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    EXPECT_EQ(soundWaitMs(path, 10000), 3000);
    EXPECT_EQ(soundWaitMs(path, 2000), 2000);
    EXPECT_EQ(soundWaitMs(dir.filePath(QStringLiteral("missing.wav")), 2000), 0);

    // Headless runs play nothing and never wait on a device: a sound of two minutes takes far
    // less than its length to play, however slow the machine.
    const QString longPath = dir.filePath(QStringLiteral("thunder2.wav"));
    {
        QFile f(longPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string bytes = wav(8000, 1, 8, 8000 * 120);
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    auto player = createSoundPlayer();
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(player->play(path, 10000), 3000);
    EXPECT_EQ(player->play(longPath, 200000), 120000);
    EXPECT_EQ(player->play(dir.filePath(QStringLiteral("missing.wav"))), 0);
    player->stop();
    EXPECT_LT(t.elapsed(), 60000) << "a play waited for its sound";
    EXPECT_NE(dynamic_cast<SilentSoundPlayer*>(player.get()), nullptr);
}

// Whether Qt Multimedia is loaded into this process.
static bool multimediaLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

// Where no sound server answers, looking for an audio output finds none and prints nothing on the
// terminal, while the program's own warnings still get there. Qt Multimedia comes into the process
// with the sound module at the first lookup, not before: a program that never sounds never loads
// it. The test runs itself again in a child process whose sound server address leads nowhere, and
// reads the child's terminal output.
TEST(Sound, NoSoundServerIsSilenceWithoutAWarning)
{
    if (qEnvironmentVariableIsSet("MORVENA_SOUND_PROBE_CHILD")) {
        const bool before = multimediaLoaded();
        const bool first = audioOutputPresent();
        const bool second = audioOutputPresent();
        qWarning("own warning after the sound lookup");
        std::printf("multimedia loaded: %s %s\n", before ? "yes" : "no", multimediaLoaded() ? "yes" : "no");
        std::printf("audio output: %s %s\n", first ? "yes" : "no", second ? "yes" : "no");
        std::fflush(stdout);
        return;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MORVENA_SOUND_PROBE_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + dir.filePath(QStringLiteral("no-server")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=Sound.NoSoundServerIsSilenceWithoutAWarning")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    EXPECT_TRUE(out.contains(QStringLiteral("multimedia loaded: no yes"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("audio output: no no"))) << out.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("PulseAudio"), Qt::CaseInsensitive)) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("pa_context"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("own warning after the sound lookup"))) << err.toStdString();
}
