#pragma once

#include <functional>

// The end of the desktop session (a logout, shutdown or restart). Before the session ends the
// desktop's session manager asks each program to save its work; a program may ask the user its
// questions then, when the manager gives it leave, and may ask the manager to cancel the logout.
namespace morvena {

// The session manager's side of one logout.
class LogoutRequest {
public:
    virtual ~LogoutRequest() = default;
    // Asks the manager for leave to ask the user questions; true when given.
    virtual bool allowsInteraction() = 0;
    // Asks the manager to cancel the logout (where the desktop lets a program do so).
    virtual void cancel() = 0;
    // Tells the manager the program has done with its questions.
    virtual void release() = 0;
};

// Answers a logout: with the manager's leave, `endProgram` asks the program's questions and ends
// it, or returns false when the user chose to keep it, and the logout is then cancelled. Without
// leave nothing is asked and the program waits for the session's end.
void answerLogout(LogoutRequest& request, const std::function<bool()>& endProgram);

// Answers every logout of the desktop session this way (needs the application object).
void answerLogoutsWith(std::function<bool()> endProgram);

} // namespace morvena
