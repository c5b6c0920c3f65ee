// Alt, Ctrl or Meta held with a letter is a command in every edit, combo, grid cell and picker: it types nothing.
#include "controls/dialogs/WwIncrementalSearch.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwDBComboBox.h"
#include "controls/edit/WwDBEdit.h"
#include "controls/edit/WwDBSpinEdit.h"
#include "controls/richedit/WwDBRichEdit.h"
#include "platform/ui/CustomGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/InplaceEdit.h"
#include "platform/ui/Lists.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <functional>

#include <gtest/gtest.h>

namespace {

// The text the user sees in the focused widget.
QString ShownText() {
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(focus)) return rich->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(focus)) return combo->currentText();
    return QStringLiteral("<no edit has the focus>");
}

void Focus(QWidget& widget) {
    widget.show();
    widget.activateWindow();
    widget.setFocus();
    QApplication::processEvents();
}

struct EditClass {
    const char* name;
    // Makes the control on the form, gives it the focus and its text (typed where it takes typing).
    std::function<void(TForm&)> make;
    // A key that types there, or picks an item.
    Qt::Key typed = Qt::Key_J;
};

void TypeInto(QWidget& widget, const char* text) {
    Focus(widget);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
}

// A list without an edit, which picks an item by the letter typed.
template <class Combo>
void MakeList(TForm& form) {
    auto* combo = new Combo(&form);
    combo->SetStyle(csDropDownList);
    for (const char* item : {"Test", "Quiet", "Jolly", "Fox"}) combo->Items().Add(QString::fromLatin1(item));
    combo->SetItemIndex(0);
    Focus(*combo);
}

const EditClass kClasses[] = {
    {"TEdit", [](TForm& form) { TypeInto(*new TEdit(&form), "Test"); }},
    {"TMaskEdit", [](TForm& form) { TypeInto(*new TMaskEdit(&form), "Test"); }},
    {"TMemo", [](TForm& form) { TypeInto(*new TMemo(&form), "Test"); }},
    {"TComboBox", [](TForm& form) { TypeInto(*new TComboBox(&form), "Test"); }},
    {"TComboBoxList", MakeList<TComboBox>},
    {"TStringGridCell",
     [](TForm& form) {
         auto* grid = new TStringGrid(&form);
         grid->SetBounds(0, 0, 300, 200);
         grid->SetOptions(grid->Options().Include(goEditing));
         // A letter typed on a cell opens its editor with it.
         TypeInto(*grid, "Test");
     }},
    {"TwwDBEdit", [](TForm& form) { TypeInto(*new TwwDBEdit(&form), "Test"); }},
    {"TwwDBSpinEdit", [](TForm& form) { TypeInto(*new TwwDBSpinEdit(&form), "12"); }, Qt::Key_5},
    {"TwwDBComboBox", [](TForm& form) { TypeInto(*new TwwDBComboBox(&form), "Test"); }},
    {"TwwDBComboBoxList", MakeList<TwwDBComboBox>},
    {"TwwDBDateTimePicker",
     [](TForm& form) {
         auto* picker = new TwwDBDateTimePicker(&form);
         picker->SetUnboundDataType(wwDTEdtDate);
         picker->SetDisplayFormat(QStringLiteral("mmm d yyyy"));
         picker->SetDate(EncodeDate(2027, 3, 3));
         Focus(*picker);
     }},
    {"TwwDBRichEdit", [](TForm& form) { TypeInto(*new TwwDBRichEdit(&form), "Test"); }},
    {"TwwIncrementalSearch", [](TForm& form) { TypeInto(*new TwwIncrementalSearch(&form), "Test"); }},
};

class CommandKeys : public ::testing::TestWithParam<EditClass> {};

TEST_P(CommandKeys, WithALetterChangeNoText) {
    TForm form;
    form.SetBounds(0, 0, 400, 300);
    form.Show();
    GetParam().make(form);
    const QString before = ShownText();
    ASSERT_FALSE(before.isEmpty());
    for (const Qt::KeyboardModifier modifier : {Qt::AltModifier, Qt::ControlModifier, Qt::MetaModifier})
        for (const Qt::Key letter : {Qt::Key_Q, Qt::Key_J}) {
            QTest::keyClick(QApplication::focusWidget(), letter, modifier);
            EXPECT_EQ(ShownText(), before) << modifier << " " << letter;
        }
    // Without a modifier the letter is typed (or picks its item).
    QTest::keyClick(QApplication::focusWidget(), GetParam().typed);
    EXPECT_NE(ShownText(), before);
}

INSTANTIATE_TEST_SUITE_P(EveryEditClass, CommandKeys, ::testing::ValuesIn(kClasses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
