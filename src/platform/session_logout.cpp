/*
 * Turns Qt's commitDataRequest signal into a call to a callback that may end the program, with a
 * short-lived adapter between QSessionManager and answerLogout, which sees only the LogoutRequest
 * interface.
 */
#include "platform/session_logout.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace morvena {

namespace {

class QtLogoutRequest : public LogoutRequest {
public:
    explicit QtLogoutRequest(QSessionManager& manager) : manager_(manager) {}
    bool allowsInteraction() override { return manager_.allowsInteraction(); }
    void cancel() override { manager_.cancel(); }
    void release() override { manager_.release(); }

private:
    QSessionManager& manager_;
};

} // namespace

void answerLogout(LogoutRequest& request, const std::function<bool()>& endProgram)
{
    if (!request.allowsInteraction())
        return;
    // An empty endProgram counts as consent. After a refusal the cancel goes out first, and
    // release follows on both paths.
    if (endProgram && !endProgram())
        request.cancel();
    request.release();
}

void answerLogoutsWith(std::function<bool()> endProgram)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // With app as context, the connection ends with the application object.
    QObject::connect(app, &QGuiApplication::commitDataRequest, app, [endProgram](QSessionManager& manager) {
        QtLogoutRequest request(manager);
        answerLogout(request, endProgram);
    });
}

} // namespace morvena
