// The record view dialog's memo edit and focus label.
#include "controls/dialogs/WwRecordViewControls.h"

#include <QApplication>
#include <QPainter>

TwwDBEditMemo::TwwDBEditMemo(QWidget* parent) : TwwDBCustomEdit(parent) {
    AutoSelect = false;
    SetWantReturns(true);
    wordWrap_ = true;
    UpdateLinesEditor();
}

TwwLabel::TwwLabel(QWidget* parent) : TLabel(parent) {
    // Focus moves between the dialog's controls repaint the label whose control gains or loses it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
        if (!FocusControl()) return;
        QWidget& focus = FocusControl()->Widget();
        const auto inFocus = [&focus](QWidget* widget) {
            return widget && (widget == &focus || focus.isAncestorOf(widget));
        };
        if (inFocus(from) || inFocus(to)) update();
    });
}

void TwwLabel::paintEvent(QPaintEvent* event) {
    TLabel::paintEvent(event);
    if (!FocusControl()) return;
    QWidget& focus = FocusControl()->Widget();
    QWidget* focused = QApplication::focusWidget();
    if (!focused || (focused != &focus && !focus.isAncestorOf(focused))) return;
    QPainter painter(this);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
