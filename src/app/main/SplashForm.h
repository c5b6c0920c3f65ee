// TSplashForm: the borderless picture shown while the program starts, and the wait for its minimum time.
#pragma once

#include "platform/ui/Form.h"

#include <QtGlobal>

class TPanel;
class TImage;

class TSplashForm : public TForm {
public:
    explicit TSplashForm(QWidget* owner = nullptr);

    TPanel* Panel;
    TImage* Image;
};

// The splash stays up at least this long after it was first painted.
inline constexpr quint32 kSplashMinimumMs = 2500;

// Waits, painting the windows but taking no user input, until minimumMs have passed on the clock's milliseconds
// since shownTicks (GetTickCount when the splash was painted); returns at once when they have.
void WaitOutSplash(quint32 shownTicks, quint32 minimumMs = kSplashMinimumMs);
