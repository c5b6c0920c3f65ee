// The window check the other tests lean on: it must catch controls over each other wherever their parents are.
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Label.h"
#include "support/TextFit.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QWidget>

namespace {

// Two plain containers (not controls) side by side or over each other, a button in each.
struct TwoHolders {
    QWidget window;
    QWidget* left = new QWidget(&window);
    QWidget* right = new QWidget(&window);
    TButton* first = new TButton(left);
    TButton* second = new TButton(right);

    TwoHolders(int rightLeft, int secondLeft) {
        window.setObjectName(QStringLiteral("Window"));
        window.resize(400, 100);
        left->setGeometry(0, 0, 200, 100);
        right->setGeometry(rightLeft, 0, 200, 100);
        first->setObjectName(QStringLiteral("First"));
        second->setObjectName(QStringLiteral("Second"));
        first->SetCaption(QStringLiteral("A"));
        second->SetCaption(QStringLiteral("B"));
        first->SetBounds(100, 10, 60, 20);
        second->SetBounds(secondLeft, 10, 60, 20);
    }
};

TEST(TextFit, ControlsOfDifferentContainersOverEachOtherAreCaught) {
    // The right container starts at 150: its label at 0 lies over the left's label at 100..160.
    TwoHolders over(150, 0);
    EXPECT_NONFATAL_FAILURE(testing_env::ExpectTextsWhole(over.window), "Second overlaps First");
    // One pixel clear of it: the containers overlap, but no control lies over another.
    TwoHolders clear(150, 10);
    testing_env::ExpectTextsWhole(clear.window);
    // Containers side by side.
    TwoHolders apart(200, 0);
    testing_env::ExpectTextsWhole(apart.window);
}

TEST(TextFit, APanelHoldsItsControlsButNotAControlLaidOverIt) {
    QWidget window;
    window.resize(300, 100);
    auto* panel = new TPanel(&window);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->SetBounds(0, 0, 200, 100);
    auto* inside = new TLabel(panel);
    inside->setObjectName(QStringLiteral("Inside"));
    inside->SetBounds(10, 10, 60, 20);
    testing_env::ExpectTextsWhole(window);

    auto* over = new TButton(&window);
    over->setObjectName(QStringLiteral("Over"));
    over->SetBounds(190, 10, 60, 20);
    EXPECT_NONFATAL_FAILURE(testing_env::ExpectTextsWhole(window), "Over overlaps Panel");
}

TEST(TextFit, ALabelsEmptyBoxMayLieUnderAControlButNotItsText) {
    // A row-wide caption centred, as over a window's tabs, with a chooser at its right.
    QWidget window;
    window.resize(400, 100);
    auto* caption = new TLabel(&window);
    caption->setObjectName(QStringLiteral("Caption"));
    caption->SetAutoSize(false);
    caption->SetAlignment(taCenter);
    caption->SetCaption(QStringLiteral("2026"));
    caption->SetBounds(0, 0, 400, 20);
    auto* chooser = new TButton(&window);
    chooser->setObjectName(QStringLiteral("Chooser"));
    chooser->SetCaption(QStringLiteral("A"));
    chooser->SetBounds(300, 0, 60, 20);
    testing_env::ExpectTextsWhole(window);
    // Over the caption's text it covers what the caption shows.
    chooser->SetLeft(190);
    EXPECT_NONFATAL_FAILURE(testing_env::ExpectTextsWhole(window), "Chooser overlaps Caption");
    // A label that fills its box with its colour shows all of it.
    chooser->SetLeft(300);
    caption->SetColor(clBtnFace);
    EXPECT_NONFATAL_FAILURE(testing_env::ExpectTextsWhole(window), "Chooser overlaps Caption");
}

}  // namespace
