// Tab and Shift+Tab pressed in a window as the window system delivers them, and the controls they reach.
#pragma once

#include "platform/ui/Control.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace testing_env {

// The name of the control that has the focus, empty when none has it; a widget inside a control counts as the
// control (a page control's tab bar as the page control).
inline QString FocusedControl() {
    const TControl* control = FindControl(QApplication::focusWidget());
    return control ? control->Name() : QString();
}

// The control that has the focus after each of count presses of Tab, or of Shift+Tab (which the window system
// sends as Backtab).
inline QStringList TabWalk(QWidget& window, int count, bool backwards = false) {
    QStringList reached;
    for (int i = 0; i < count; ++i) {
        if (backwards) QTest::keyClick(window.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        else QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
        reached << FocusedControl();
    }
    return reached;
}

}  // namespace testing_env
