// Rich text components: TppCustomRichText (RTF kept in an invisible rich edit, measured into the space its band
// leaves and continued on the next page at the next character, each page's piece a TppDrawRichText), TppRichText
// (its RTF part of the definition, optionally merged with the report's fields) and TppDBRichText (its RTF from a
// pipeline field or from OnGetRichText).
#pragma once

#include "reportengine/core/ppDrwCmdRichEdit.h"
#include "reportengine/core/ppStretchable.h"

#include <QByteArray>
#include <memory>

class TppCustomRichText : public TppStretchable {
    REPORTENGINE_CLASS(TppCustomRichText)
public:
    explicit TppCustomRichText(reportengine::EngineComponent* owner);

    // ---- the content, as RTF
    // The content as RTF text, empty while the rich edit holds nothing.
    virtual QString GetRichText();
    // Takes the text up to its first NUL as the content.
    virtual void SetRichText(const QString& value);
    // The content's RTF bytes, refreshed first.
    virtual const QByteArray& GetRichTextStream();
    // Takes the given lines as the content (outside stream reading).
    virtual void AssignLines(const QStringList& lines);
    void LoadFromRTFStream(const QByteArray& stream);
    QByteArray SaveToRTFStream() const { return richEdit_.SaveToRTF(); }
    // File errors raise EFOpenError or EFCreateError.
    void LoadFromFile(const QString& aFileName);
    void SaveToFile(const QString& aFileName) const;
    int FindText(const QString& searchStr, int startPos, int length, bool wholeWord, bool matchCase) const;
    TppRichEdit& RichEdit() { return richEdit_; }

    bool MailMerge() const { return mailMerge_; }
    void SetMailMerge(bool value);

    // The characters printed on the current page, both included; -1 when none.
    int StartCharPos = -1;
    int EndCharPos = -1;

    // The colours come from the RTF.
    bool SupportsFontColor() const override { return false; }
    void CreateDrawCommand(TppPage* aPage) override;
    void PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) override;

protected:
    ~TppCustomRichText() override;
    // TppRichText stores the rich edit's content in the stream; TppDBRichText loads it from its field.
    virtual void LoadContent() {}
    // Copies the content into the merge edit, whose tags are then replaced by field values.
    virtual void PrepareMailMerge();
    // Fetches and merges the content, then measures what fits from StartCharPos.
    void PrintContent() override;
    void SaveContentState(quint8* record) const override;
    void RestoreContentState(const quint8* record) override;
    QByteArray& RTFStream() { return rtfStream_; }

private:
    void Merge();
    void PrintStretching(TppRichEdit& edit);
    // The merge edit while MailMerge is on, else the rich edit.
    TppRichEdit& ActiveEdit();

    TppRichEdit richEdit_;
    std::unique_ptr<TppRichEdit> mergeEdit_;
    QByteArray rtfStream_;
    bool mailMerge_ = false;
};

class TppRichText : public TppCustomRichText {
    REPORTENGINE_CLASS(TppRichText)
public:
    explicit TppRichText(reportengine::EngineComponent* owner);

    void AssignLines(const QStringList& lines) override;

protected:
    ~TppRichText() override;
    void LoadContent() override;
};

class TppDBRichText : public TppCustomRichText {
    REPORTENGINE_CLASS(TppDBRichText)
public:
    explicit TppDBRichText(reportengine::EngineComponent* owner);

    bool IsDataAware() const override { return true; }
    // Fetches the content: from OnGetRichText, else from a listener of event 53, else from the field.
    const QByteArray& GetRichTextStream() override;
    void SetDataField(const QString& value) override;

    bool AutoDisplay() const { return autoDisplay_; }
    // On: the field's content is loaded; off: the content is emptied.
    void SetAutoDisplay(bool value);
    TppGetTextEvent OnGetRichText;

protected:
    ~TppDBRichText() override;
    // The field's value, or engine text 414 when reading it fails.
    void LoadContent() override;

private:
    bool autoDisplay_ = true;
};

// Reaches the content, the printed range, the selection and the loading and saving of a rich text by name.
class TraTppCustomRichTextRTTI
    : public TraTableDescription<TraTppCustomRichTextRTTI, TraTppStretchableRTTI, TppCustomRichText> {
    using Base = TraTableDescription<TraTppCustomRichTextRTTI, TraTppStretchableRTTI, TppCustomRichText>;

public:
    static const reportengine::DescriptionTable<TppCustomRichText>& Table();
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool CallMethod(reportengine::EngineObject* object, const QString& name, TraParamList& params) const override;
};

// Adds AutoDisplay and the OnGetRichText event (engine event 53, its text as one var string).
class TraTppDBRichTextRTTI : public TraTableDescription<TraTppDBRichTextRTTI, TraTppCustomRichTextRTTI, TppDBRichText> {
public:
    static const reportengine::DescriptionTable<TppDBRichText>& Table();
    void GetEventList(const reportengine::EngineClass& cls, QStringList& list) const override;
};
