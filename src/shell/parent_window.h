#pragma once

#include <QMainWindow>

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QMenuBar;

namespace morvena {

// The program's MDI parent window: the browser and the tool windows live in its client area.
class ParentWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ParentWindow(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return mdi_; }

    // "Morvena 4.3 - <legal notice>", the caption start-up gives the parent window.
    static QString parentCaption();

    // Places the browser as the maximised child without a close box, and shows the browser's
    // menus in the parent's menu bar.
    QMdiSubWindow* addBrowser(QWidget* browser, QMenuBar* menus);
    QMdiSubWindow* browserWindow() const { return browserWindow_; }

    // Runs when the user closes the parent window; the program shuts down there.
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMdiArea* mdi_;
    QMdiSubWindow* browserWindow_ = nullptr;
};

} // namespace morvena
