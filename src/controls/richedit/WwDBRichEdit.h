// TwwDBRichEdit: the rich edit bound to one field: RTF in a blob or memo field (text in a string field) shown,
// edited and posted through a field data link; and the loads the data-aware grid uses to show rich text as text.
#pragma once

#include "controls/richedit/WwRichEdit.h"
#include "platform/db/DataLink.h"

class TDataSource;

class TwwDBRichEdit : public TwwCustomRichEdit {
public:
    explicit TwwDBRichEdit(QWidget* parent);
    ~TwwDBRichEdit() override;

    TDataSource* DataSource() const { return fieldLink_.DataSource(); }
    void SetDataSource(TDataSource* source);
    const QString& DataField() const { return fieldLink_.FieldName(); }
    // A new name makes the window read-only until the link edits; an empty one restores it.
    void SetDataField(const QString& name);
    TFieldDataLink& DataLink() { return fieldLink_; }
    // Load a blob field's content as soon as the record changes; off, the field's label shows in parentheses
    // until Enter or a double-click.
    bool AutoDisplay = true;
    bool MemoLoaded() const { return memoLoaded_; }

    // The whole content of a blob field.
    void LoadFromBlobField(TField* Field);
    // A bounded prefix of a blob field (the grid passes 2): the source is read as text, cut, then parsed as RTF.
    void LoadFromFieldLimited(TField* Field, int MaxChunks);

    bool GetReadOnly() const override;
    void SetReadOnly(bool readOnly) override;
    void BeginFieldEdit() override;
    void UpdateFieldData() override;
    bool IsMemoLoaded() const override { return memoLoaded_; }
    TField* GetField() const override { return fieldLink_.Field(); }
    void LoadMemo() override;
    TwwCustomRichEdit* NewInstance(QWidget* parent) const override { return new TwwDBRichEdit(parent); }
    // A blob field takes the editor's RTF, another field its text.
    void TakeEditorContent(TwwCustomRichEdit& editor) override;

    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(QChar& key) override;
    void DoEnter() override;
    void DoExit() override;

protected:
    void Change() override;
    bool DataFieldAssigned() const override { return dataFieldAssigned_; }
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Pictured into a grid cell, the control shows the field of the record the grid is drawing.
    void paintEvent(QPaintEvent* event) override;

private:
    void DataChange();
    void EditingChange();
    void UpdateData();
    bool IsBlob() const;
    void PaintCopy();

    TFieldDataLink fieldLink_;
    bool memoLoaded_ = false;
    QString savedFieldText_;
    bool dataFieldAssigned_ = false;
    // Made the first time the control is pictured into a grid cell.
    std::unique_ptr<TwwDBRichEdit> paintCopy_;
};
