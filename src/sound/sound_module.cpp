// The sound module: WAV playback over Qt Multimedia, loaded by the platform layer's sound player
// when the program may make a sound (see platform/sound_output.h).

#include "platform/sound_output.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {

class QtSoundOutput : public morvena::SoundOutput {
public:
    void start(const QString& path) override
    {
        effect_.stop();
        effect_.setSource(QUrl::fromLocalFile(path));
        effect_.play(); // a failing device only sets the effect's status to Error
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

extern "C" {

// Made on the GUI thread, as every QObject the program plays through.
Q_DECL_EXPORT morvena::SoundOutput* morvena_make_sound_output()
{
    return new QtSoundOutput;
}

Q_DECL_EXPORT bool morvena_audio_output_present()
{
    previousHandler = qInstallMessageHandler(dropSoundServerWarning);
    const bool found = !QMediaDevices::defaultAudioOutput().isNull();
    qInstallMessageHandler(previousHandler);
    return found;
}

} // extern "C"
