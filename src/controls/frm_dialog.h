#pragma once

#include <QDialog>
#include <QRect>
#include <array>

#include "corpus/pada_asker.h"

class QLabel;
class QPushButton;
class QFrame;

namespace morvena {

// The modal Yes/No question "Is Pada". Y and N (with or without Shift, without Ctrl or Alt)
// answer like the buttons; Alt+Y and Alt+N reach the buttons through their access keys. Closing
// it without a button answers No.
class frmDialog : public QDialog {
    Q_OBJECT
public:
    explicit frmDialog(QWidget* parent = nullptr);

    void setQuestion(const PadaQuestion& question);
    // True after "&Yes", false after "&No" or a close without a button.
    bool isPadaAnswer() const { return answer_; }

    QPushButton* OKButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    QLabel* lblPada() const { return pada_; }
    QLabel* lblRule(int i) const { return rules_.at(static_cast<std::size_t>(i)); }

    // Places of the window's parts in twips (the client area and each control).
    struct Layout {
        QSize client;
        QRect image, lblPada, frLn, ok, cancel;
        std::array<QRect, 4> lblRule;
    };
    static Layout layoutTwips();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    bool handleKey(QKeyEvent* e);
    void fitToText();

    QLabel* image_;
    QLabel* pada_;
    QFrame* line_;
    std::array<QLabel*, 4> rules_{};
    QPushButton* ok_;
    QPushButton* cancel_;
    bool answer_ = false;
};

// The program's PadaAsker: shows frmDialog modally over `parent`.
class DialogPadaAsker : public PadaAsker {
public:
    explicit DialogPadaAsker(QWidget* parent = nullptr) : parent_(parent) {}
    bool askIsPada(const PadaQuestion& question) override;

private:
    QWidget* parent_;
};

} // namespace morvena
