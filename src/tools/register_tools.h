#pragma once

// The one place where the tool windows join the program. Each tool adds one line to
// registerTools, naming its command and the function that makes its window:
//
//     app.registerTool(Command::Pratyaharas, openPratyaharaWindow);
//     app.registerTool(Command::Sandhi, openSandhiWindow, /*manyInstances=*/true);
//
// where `QWidget* openPratyaharaWindow(MorvenaApp& app)` returns a new window (the application
// places it, shows it and brings it forward on later uses). The program and the shell tests call
// registerTools before start-up.

namespace morvena {

class MorvenaApp;

void registerTools(MorvenaApp& app);

} // namespace morvena
