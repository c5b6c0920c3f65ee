// The group question of the booking window and of its print and e-mail commands.
#include "booking/BookingFormShowGroup.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"

#include <QFontMetrics>
#include <QStringList>

// Describes a fixed dialog: a borderless, read-only memo with three buttons below it. Each button
// closes the dialog with its own modal result. Yes is the default button and Cancel is the cancel
// button. Loaded() runs only after every control has been described.
TShowGroupForm::TShowGroupForm(QWidget* owner) : TForm(owner) {
    // clang-format off
    ui::DescribeForm(*this, {"ShowGroupForm", "Group Bookings", bsDialog, poScreenCenter, 330, 100}, {
        // name          class      parent left top width height caption     properties
        {FORM_MEMBER(InfoMemo),     "TMemo",   "",    12,  12, 306,  40,    "",         "ReadOnly=True; TabStop=False; Color=clBtnFace; BorderStyle=bsNone"},
        {FORM_MEMBER(YesButton),    "TButton", "",    62,  64, 80,   25,    "&Yes",     "Default=True; ModalResult=mrYes"},
        {FORM_MEMBER(NoButton),     "TButton", "",    150, 64, 80,   25,    "&No",      "ModalResult=mrNo"},
        {FORM_MEMBER(CancelButton), "TButton", "",    238, 64, 80,   25,    "&Cancel",  "Cancel=True; ModalResult=mrCancel"},
    });
    // clang-format on
    Loaded();
}

// Wraps the text by hand to fit the memo's width, then resizes the memo, moves the buttons and
// sets the window height to match the number of lines.
void TShowGroupForm::SetMessage(const QString& text) {
    const QFontMetrics metrics(font());
    const int width = InfoMemo->Width() - 8;
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        const QString longer = line + word + QLatin1Char(' ');
        // A word joins the line while the trimmed line stays narrower than the memo less 8 pixels.
        // The first word of a line is always taken, so one word wider than the memo stands alone,
        // unbroken.
        if (line.isEmpty() || metrics.horizontalAdvance(longer.trimmed()) < width) {
            line = longer;
        } else {
            lines << line.trimmed();
            line = word + QLatin1Char(' ');
        }
    }
    // An empty text leaves no lines, so the memo is 6 pixels high.
    if (!line.trimmed().isEmpty()) lines << line.trimmed();
    InfoMemo->SetText(lines.join(QLatin1Char('\n')));
    // Each line takes the font height plus 2, with 6 more for the memo's edges. For example, 3
    // lines at a font height of 13 give 3 * 15 + 6 = 51.
    const int height = int(lines.size()) * (metrics.height() + 2) + 6;
    InfoMemo->SetHeight(height);
    // The buttons sit 12 pixels below the memo. The client area ends 36 pixels below the bottom of
    // the buttons.
    for (TButton* button : {YesButton, NoButton, CancelButton}) button->SetTop(InfoMemo->Top() + height + 12);
    SetClientHeight(InfoMemo->Top() + height + CancelButton->Height() + 36);
}
