// The data-aware memo and picture over their field links.
#include "controls/edit/DBControls.h"

#include "platform/db/Field.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Keys.h"

TDBMemo::TDBMemo(QWidget* parent) : TFieldControl(parent) {
    SetWordWrap(true);
    fieldLink_.OnDataChange = [this] { LoadText(); };
    fieldLink_.OnActiveChange = [this] { LoadText(); };
    // The memo is read-only only while a field is bound and the link can neither edit nor modify.
    // With no field it stays writable.
    fieldLink_.OnEditingChange = [this] { SetReadOnly(Field() && !fieldLink_.Editing() && !fieldLink_.CanModify()); };
    // When the link writes the record, the memo's text becomes the field's string value.
    fieldLink_.OnUpdateData = [this] {
        if (Field()) Field()->SetAsString(Text());
    };
    // textChanged also fires for LoadText's own SetText, and loading_ keeps that from counting as
    // a user change. A change marks the link modified only once it is already editing, which
    // BeginFieldEdit arranges before a key changes the text.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        ui::Dispatch(this, [this] {
            if (!loading_ && fieldLink_.Editing()) fieldLink_.Modified();
        });
    });
}

void TDBMemo::LoadText() {
    loading_ = true;
    SetText(Field() ? Field()->AsString() : QString());
    loading_ = false;
    SetReadOnly(Field() && !fieldLink_.CanModify());
}

// An unbound memo takes every key; a bound one takes a key only when the link gets the record into
// edit.
bool TDBMemo::BeginFieldEdit() { return !Field() || fieldLink_.Edit(); }

void TDBMemo::KeyDown(Word& key, TShiftState shift) {
    // Delete and Shift+Insert change the text without producing a character, so they are checked
    // at key-down; setting key to 0 drops them.
    if ((key == VK_DELETE || (key == VK_INSERT && shift.Contains(ssShift))) && !BeginFieldEdit()) key = 0;
    TMemo::KeyDown(key, shift);
}

void TDBMemo::KeyPress(QChar& key) {
    // Printable characters plus backspace, return and tab edit the text. Other control characters
    // pass without putting the record into edit.
    if (!key.isNull() && (key >= u' ' || key == u'\b' || key == u'\r' || key == u'\t') && !BeginFieldEdit())
        key = QChar();
    TMemo::KeyPress(key);
}

TDBImage::TDBImage(QWidget* parent) : TFieldControl(parent) {
    fieldLink_.OnDataChange = [this] { LoadPicture(); };
    fieldLink_.OnActiveChange = [this] { LoadPicture(); };
}

void TDBImage::LoadPicture() {
    QImage image;
    // Anything but a non-null blob field leaves the image null, which clears the picture.
    // loadFromData reads the format from the bytes themselves.
    if (const auto* blob = dynamic_cast<const TBlobField*>(Field()); blob && !blob->IsNull())
        image.loadFromData(blob->AsBytes());
    if (image.isNull()) {
        Picture().SetGraphic(nullptr);
        return;
    }
    TBitmap bitmap;
    bitmap.SetImage(image);
    Picture().SetGraphic(&bitmap);
}
