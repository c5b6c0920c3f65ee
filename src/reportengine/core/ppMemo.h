// Memos: TppCustomMemo (multi-line text wrapped into its rectangle with tab stops and extra line spacing,
// stretching with its text in a dynamic band and continuing on the next page at the exact character), TppMemo
// (its own lines) and TppDBMemo (a memo field, or lines an event supplies, with suppressed repeats).
#pragma once

#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppEventIds.h"
#include "reportengine/core/ppStretchable.h"

namespace reportengine {

// A memo's string list as its stream holds it: an owned object whose one value, "Strings", lists the strings.
class MemoStrings : public EnginePersistent {
    REPORTENGINE_CLASS(MemoStrings)
public:
    MemoStrings(TStrings& strings, std::function<void()> read) : strings_(strings), read_(std::move(read)) {}
    // Written when there is no ancestor and the list holds something, or when it differs from the ancestor's.
    void DefineProperties(Filer& filer) override;

private:
    TStrings& strings_;
    std::function<void()> read_;
};

}  // namespace reportengine

class TppCustomMemo : public TppStretchable {
    REPORTENGINE_CLASS(TppCustomMemo)
public:
    explicit TppCustomMemo(reportengine::EngineComponent* owner);

    // ---- the text
    virtual TStrings& GetLines();
    virtual void SetLines(const TStrings& value);
    // Lines changed: the text block is rebuilt from them.
    virtual void LinesChanged();
    // The text of the lines as one block of UTF-8 characters, lines apart by line breaks; read again first.
    virtual TMemoryStream& GetMemoStream();
    // The block as text; a null text when it is empty.
    QString GetMemoText();
    QString GetText() override;
    void SetText(const QString& value) override;
    const TStrings& PrintLines() const { return printLines_; }
    // The printed lines as a description hands them out.
    const reportengine::MemoStrings* PrintLinesObject() const { return &printLinesObject_; }

    bool CharWrap() const { return charWrap_; }
    void SetCharWrap(bool value);
    // Extra space between lines: stored in thousandths of a millimetre, shown in the report's unit.
    qint32 mmLeading() const { return mmLeading_; }
    float Leading() const { return FromMMThousandths(mmLeading_, reportengine::kVertical); }
    void SetLeading(float value);
    void SetmmLeading(qint32 value);
    // Stored in thousandths of a millimetre; read and written in the report's unit.
    const TStrings& mmTabStopPositions() const { return tabStopPositions_; }
    TStrings& mmTabStopPositions() { return tabStopPositions_; }
    TStrings& GetTabStopPositions();
    void SetTabStopPositions(const TStrings& value);

    // Where printing continues on the next page; 0 while the text starts from its beginning.
    int CharacterPosition() const { return characterPosition_; }

    bool CanFullJustify() const override { return true; }
    void ResetOverFlow() override;
    void PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) override;
    // "mmLeading" after the stretchable's lengths; an older stream's "Position" is read and ignored.
    void DefineProperties(reportengine::Filer& filer) override;
    // Converts an older definition's Leading, held in screen pixels.
    void ConvertVersion(int aVersion) override;

protected:
    ~TppCustomMemo() override;
    // Fills PrintLines with what fits from the character position and sets the space used and overflow.
    void PrintContent() override;
    // The memo's part of the page record, behind the stretchable's; a DB memo adds its own.
    void SaveContentState(quint8* record) const override;
    void RestoreContentState(const quint8* record) override;
    const reportengine::MemoStrings* StreamedLines() const { return &streamedLines_; }
    // The lines as they stand, not read again.
    TStringList& OwnLines() { return lines_; }
    // A stretching memo's line height follows its font.
    void FontChanged() override;

private:
    void WrapText(const reportengine::Rect& area);
    // The printer that lengths in the report's units need: only printer pixels do.
    const reportengine::PrinterResolution* UnitsPrinter() const {
        return Units() == utPrinterPixels ? GetPrinter() : nullptr;
    }
    // Continues a stretching memo from the character position down to the page bottom.
    void PrintStretching();

    TStringList lines_;
    TStringList printLines_;
    TStringList tabStopPositions_;
    reportengine::MemoStrings streamedLines_;
    reportengine::MemoStrings streamedTabStops_;
    reportengine::MemoStrings printLinesObject_;
    TStringList tabStopsInUnits_;
    TMemoryStream memoStream_;
    bool charWrap_ = false;
    int characterPosition_ = 0;
    qint32 mmLeading_ = 0;
};

class TppMemo : public TppCustomMemo {
    REPORTENGINE_CLASS(TppMemo)
public:
    explicit TppMemo(reportengine::EngineComponent* owner);
    void LinesChanged() override;

protected:
    ~TppMemo() override;
};

class TppDBMemo : public TppCustomMemo {
    REPORTENGINE_CLASS(TppDBMemo)
public:
    explicit TppDBMemo(reportengine::EngineComponent* owner);

    bool IsDataAware() const override { return true; }
    bool RecomputesOnOverFlow() const override { return suppressRepeatedValues_; }
    // Lines from OnGetMemo while printing, else from the field.
    TStrings& GetLines() override;
    void LinesChanged() override;
    void SetDataField(const QString& value) override;

    bool AutoDisplay() const { return autoDisplay_; }
    void SetAutoDisplay(bool value) { autoDisplay_ = value; }
    bool SuppressRepeatedValues() const { return suppressRepeatedValues_; }
    void SetSuppressRepeatedValues(bool value);
    TppMemoEvent OnGetMemo;

    // At every traversal of the report's engine: is the text the previous record's?
    void Compute() override;
    void SetResetOnCompute() override;
    void ResetOverFlow() override;
    void StartPage() override;
    void EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) override;

protected:
    ~TppDBMemo() override;
    void PrintContent() override;
    void SaveContentState(quint8* record) const override;
    void RestoreContentState(const quint8* record) override;

private:
    void ComparePrior();
    void ClearRepeatState();

    bool autoDisplay_ = true;
    bool suppressRepeatedValues_ = false;
    bool alreadyPrinted_ = false;
    QString priorValue_;
    bool priorValueSame_ = false;
    bool readingLines_ = false;
    // The field's text while printing: the lines are read again at every look at them.
    TppRecordText fieldText_;
    // The field text the lines were last split from, and whether anything changed the lines since: the same
    // text on untouched lines is not split and joined again at every look.
    QString linesFrom_;
    bool linesFromValid_ = false;
};

// Adds a memo's Leading in the report's unit and in screen pixels (spLeading, read-only); the published
// properties are reached through the class metadata.
class TraTppCustomMemoRTTI : public TraDescription<TraTppCustomMemoRTTI, TraTppPrintableRTTI> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    const reportengine::EngineClass& GetRefClass() const override { return TppCustomMemo::StaticClass(); }
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    bool GetPropValue(reportengine::EngineObject* object, const QString& name, QVariant& value) const override;
    bool SetPropValue(reportengine::EngineObject* object, const QString& name, const QVariant& value) const override;
};

// Reaches a DB memo's OnGetMemo event (engine event 86, its lines as one var text) by name.
class TraTppDBMemoRTTI : public TraDescription<TraTppDBMemoRTTI, TraTppCustomMemoRTTI> {
public:
    void GetEventList(const reportengine::EngineClass& cls, QStringList& list) const override;
    const reportengine::EngineClass& GetRefClass() const override { return TppDBMemo::StaticClass(); }
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
};
