// A hold on the form a widget sits in: a form freed on close (caFree, Release) waits until no hold keeps it.
#pragma once

#include <QPointer>

class QObject;
class TForm;

namespace ui {

// Keeps the form that an object sits in while code of that form runs, which may run an event loop of its own (a
// modal run, a search or a page made while the window answers): a close meanwhile that frees the form frees it
// once the last hold ends, never under the code still running. Every handler that Qt enters holds its sender's
// form (ui::Dispatch). A form deleted outright is let go.
class WindowHold {
public:
    explicit WindowHold(QObject* object);
    ~WindowHold();
    WindowHold(const WindowHold&) = delete;
    WindowHold& operator=(const WindowHold&) = delete;

private:
    QPointer<TForm> form_;
};

}  // namespace ui
