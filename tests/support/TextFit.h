// Checks that a window shows every text whole, at the pinned test font and at a larger desktop font.
#pragma once

#include <QFont>
#include <QWidget>
#include <functional>

namespace testing_env {

// The window fits a 1366 x 768 and a 1280 x 1024 screen; every visible control of the window lies inside its parent
// and overlaps no other control but its own containers (a label only with its text); the text of every label, memo,
// check box, radio button, push button and group box fits its box at the control's own font (wrapped where it
// wraps), every item of a drop-down list fits the list's box, every column heading of a list its column and the tabs of
// a page control their row. With TAVORIN_UI_SHOTS=<folder> it also saves a picture of the window there.
void ExpectTextsWhole(const QWidget& window);

// With TAVORIN_UI_SHOTS=<folder>, saves a picture of the window there (a state the text check cannot take, such as
// a list dropped over other controls).
void SaveShotWhenAsked(const QWidget& window);

// Runs check at the pinned test font, with DejaVu Sans 11 pt as the application's font (the size of a common
// desktop default) and German date settings (longer day and month names), and at the font the platform itself gave the
// application before the tests pinned theirs (skipped where it is one of the two). Windows made inside check take the
// font of the round. The test's name contains "AtEachFont", which the runs on a real X server select.
void AtEachTestFont(const std::function<void()>& check);

// Called by the test main before it pins the test font: the platform's own default font.
void RecordPlatformFont(const QFont& font);

}  // namespace testing_env
