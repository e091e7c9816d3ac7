#pragma once

#include <QMainWindow>

class QMdiArea;

namespace morvena {

// The program's MDI parent window: the browser and the tool windows live in its client area.
class ParentWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ParentWindow(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return mdi_; }

    // "Morvena 4.3 - <legal notice>", the caption start-up gives the parent window.
    static QString parentCaption();

private:
    QMdiArea* mdi_;
};

} // namespace morvena
