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

    // Places a tool window as a child window of the client area (its own frame, size and close
    // box) and returns the frame. The window is deleted with the parent window.
    QMdiSubWindow* addChildWindow(QWidget* window);
    // Shows a window placed by addChildWindow again (after the user closed its frame), restores
    // it when minimised and makes it the active child.
    void showChildWindow(QWidget* window);

    // Asked first when the user closes the parent window: false keeps the program running (work
    // that would be lost and the user chose to stay).
    std::function<bool()> mayClose;
    // Runs when the user closes the parent window; the program shuts down there.
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMdiArea* mdi_;
    QMdiSubWindow* browserWindow_ = nullptr;
};

} // namespace morvena
