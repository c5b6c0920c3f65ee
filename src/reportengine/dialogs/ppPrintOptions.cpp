// The shared rules of the print dialogs: which printers are offered, how a page request shows and is read back,
// and how the copies step.
#include "reportengine/dialogs/ppPrintOptions.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageList.h"
#include "reportengine/core/ppDevice.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/core/ppUtils.h"
#include "reportengine/dialogs/ppMetaBitmap.h"

#include <algorithm>

// "Screen" is dropped first; the list is then kept only when some name other than "Default"
// remains. For example, {"Default", "Screen"} gives an empty list, while {"Default", "Laser1"} is
// returned whole, "Default" included.
QStringList PrintDialogPrinterNames(const TppPrinterSetup& setup) {
    QStringList names = setup.PrinterNames();
    names.removeAll(QStringLiteral("Screen"));
    const bool installed =
        std::any_of(names.begin(), names.end(), [](const QString& n) { return n != QStringLiteral("Default"); });
    return installed ? names : QStringList();
}

void ShowPageRequest(const TppPageRequest& request, TRadioButton& all, TRadioButton& currentPage, TRadioButton& pages,
                     TEdit& pageRange) {
    QString separator;
    // A single page checks only the current-page button, and any other setting checks "all". Both
    // leave the separator empty, so the pages button and the edit stay untouched.
    switch (request.PageSetting()) {
        case psPageList: separator = QStringLiteral(","); break;
        case psPageRange: separator = QStringLiteral("-"); break;
        case psSinglePage: currentPage.SetChecked(true); break;
        default: all.SetChecked(true); break;
    }
    if (separator.isEmpty()) return;
    pages.SetChecked(true);
    QStringList numbers;
    const TStrings& list = request.PageList();
    // Each entry is trimmed before the join, so a list holding " 3" and "5" shows as "3,5".
    for (int i = 0; i < list.Count(); ++i) numbers << list.Strings(i).trimmed();
    pageRange.SetText(numbers.join(separator));
}

bool ReadPageList(const QString& text, TppPageRequest& request) {
    TStringList pages;
    try {
        // A text ParsePageList cannot read raises EConvertError, and its message becomes the
        // warning. The request is set only after both checks pass, so a failure changes neither
        // its list nor its setting.
        ParsePageList(text, pages, true);
    } catch (const EConvertError& e) {
        MessageDlg(e.Message(), mtWarning, {mbOK});
        return false;
    }
    if (pages.Count() == 0) {
        MessageDlg(EngineText(32), mtWarning, {mbOK});
        return false;
    }
    request.SetPageList(pages);
    request.SetPageSetting(psPageList);
    return true;
}

void StepCopies(TEdit& copies, TUDBtnType button) {
    bool ok = false;
    int count = copies.Text().toInt(&ok);
    // Text that is not a number counts as 1, so "abc" steps down to "1" and up to "2".
    if (!ok) count = 1;
    // A typed 0 or a number past the edit's three digits steps back into the range, never further out of it.
    if (button == btPrev && copies.Text() != QStringLiteral("1"))
        copies.SetText(QString::number(std::clamp(count - 1, 1, kMaxPrintCopies)));
    // Going up from "998" writes 999. At exactly "999" nothing is written and the edit keeps its
    // text.
    if (button == btNext && copies.Text() != QStringLiteral("999"))
        copies.SetText(QString::number(std::clamp(count + 1, 1, kMaxPrintCopies)));
}

int CopiesFromText(const QString& text) {
    bool ok = false;
    // Spaces around the number are dropped before reading: " 12 " gives 12, "0" gives 1, "1500"
    // gives 999 and "" gives 1.
    const int copies = text.trimmed().toInt(&ok);
    return ok ? std::clamp(copies, 1, kMaxPrintCopies) : 1;
}

void AddCollationPictures(TImageList& list) {
    // The order of the two drawing functions fixes the positions ShowCollationPicture reads:
    // collated first at 0, uncollated at 1.
    for (void (*draw)(TBitmap*) :
         {&TppMetaBitmap::DrawIntoBitmap<TppCollationBitmap>, &TppMetaBitmap::DrawIntoBitmap<TppNonCollationBitmap>}) {
        TBitmap bitmap;
        draw(&bitmap);
        list.Add(bitmap.Image());
    }
}

void ShowCollationPicture(TImage& image, const TImageList& list, bool collated) {
    TBitmap picture;
    picture.SetImage(list.Image(collated ? 0 : 1));
    image.Picture().SetGraphic(&picture);
}
