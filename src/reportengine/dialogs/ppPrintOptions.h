// The printer, page range and copies rules shared by the print dialogs that edit an engine printer setup.
#pragma once

#include "platform/ui/UpDown.h"

#include <QString>
#include <QStringList>

class TEdit;
class TImage;
class TImageList;
class TRadioButton;
class TppPageRequest;
class TppPrinterSetup;

// The names the setup offers that are printers, "Screen" left out; a list holding no printer besides the default
// counts as empty.
QStringList PrintDialogPrinterNames(const TppPrinterSetup& setup);

// The range buttons and the pages edit as the request reads: a page list joined by ",", a range by "-".
void ShowPageRequest(const TppPageRequest& request, TRadioButton& all, TRadioButton& currentPage, TRadioButton& pages,
                     TEdit& pageRange);

// The typed pages as the request's page list; a text that names no page, or cannot be read, shows its warning and
// leaves the request as it was.
bool ReadPageList(const QString& text, TppPageRequest& request);

// The most copies the three-digit copies edits take.
inline constexpr int kMaxPrintCopies = 999;

// One step of the copies' up-down: it stops at "1" going down and at "999" going up; a text that is not a number
// counts as 1.
void StepCopies(TEdit& copies, TUDBtnType button);
// The copies a copies edit's text asks for: its number kept between 1 and 999, 1 when it is not a number.
int CopiesFromText(const QString& text);

// The collated (number 0) and uncollated (number 1) pictures of copies, added to the list.
void AddCollationPictures(TImageList& list);
// The list's collated or uncollated picture in the image.
void ShowCollationPicture(TImage& image, const TImageList& list, bool collated);
