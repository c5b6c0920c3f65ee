// The framework's data-aware memo and picture: TDBMemo edits a field's text, TDBImage shows a field's picture.
#pragma once

#include "platform/db/DataLink.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Image.h"

// A control bound to one field through its field link.
template <class Control>
class TFieldControl : public Control {
public:
    using Control::Control;
    ~TFieldControl() override {
        fieldLink_.OnDataChange = nullptr;
        fieldLink_.OnActiveChange = nullptr;
    }

    TDataSource* DataSource() const { return fieldLink_.DataSource(); }
    void SetDataSource(TDataSource* source) { fieldLink_.SetDataSource(source); }
    const QString& DataField() const { return fieldLink_.FieldName(); }
    void SetDataField(const QString& name) { fieldLink_.SetFieldName(name); }
    TField* Field() const { return fieldLink_.Field(); }

protected:
    TFieldDataLink fieldLink_;
};

class TDBMemo : public TFieldControl<TMemo> {
public:
    explicit TDBMemo(QWidget* parent);

    // Typing not yet in the field goes there.
    void UpdateFieldData() { fieldLink_.UpdateRecord(); }

    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(QChar& key) override;

private:
    // The record goes into edit before a key changes the text; false when it cannot.
    bool BeginFieldEdit();
    void LoadText();

    bool loading_ = false;
};

// Shows the field's picture in any format the system reads (BMP, PNG, JPEG, ...); nothing for an empty field or
// bytes that are no picture.
class TDBImage : public TFieldControl<TImage> {
public:
    explicit TDBImage(QWidget* parent);

private:
    void LoadPicture();
};
