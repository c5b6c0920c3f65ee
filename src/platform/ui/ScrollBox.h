// TScrollBox: the framework's scrolling container, a control over QScrollArea.
#pragma once

#include "platform/ui/Control.h"

#include <QScrollArea>

class TScrollBox : public ui::ControlOf<QScrollArea> {
public:
    explicit TScrollBox(QWidget* parent) : ControlOf(parent) {}
};
