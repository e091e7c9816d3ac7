#pragma once

// The About box: the product's name, its version line and legal notice, who made it, two links,
// a notice on copying, "OK" and "System Info...". "OK" (Enter and Esc too) only hides the box, so
// the next opening shows it again as it is; its title-bar button closes it for good.

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace morvena {

class linkLabel;
class Prompter;

// "Version 4.3 Build: 7 - December, 2026." from the version numbers and the build date
// (`buildDate` as the compiler writes it: "Dec 12 2026"; an unreadable date is left out).
std::string aboutVersionLine(int major, int minor, int revision, const char* buildDate);

// The platform's System Information tool: Linux has none, so it only says so.
void startSysInfo(Prompter& prompter);

inline constexpr const char* kSysInfoUnavailable = "System Information Is Unavailable At This Time";

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(Prompter& prompter, QWidget* parent = nullptr);

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCopy = nullptr;
    QLabel* lbl1 = nullptr;
    QLabel* lbl0 = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblDesc = nullptr;
    linkLabel* llblEmail = nullptr;
    linkLabel* llblURL = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

    // How many times the texts were set: once per loading of the box.
    int loads() const { return loads_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Form_Load();

    Prompter& prompter_;
    int loads_ = 0;
};

} // namespace morvena
