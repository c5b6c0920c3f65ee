// TppDBMemo: a memo field's text, or the lines OnGetMemo supplies, with suppressed repeats.
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppMemo.h"
#include "reportengine/core/ppRTTI.h"

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Fills a memo's lines from a pipeline field, or from OnGetMemo and kEventGetMemo listeners, and
// can hide a text that repeats the previous record's. GetLines refreshes the lines through
// LinesChanged, guarded by readingLines_, and while printing the field is read through fieldText_,
// which ResetOverFlow and StartPage invalidate. With SuppressRepeatedValues on, the memo takes
// traversal events and ResetOverFlow adds it as a listener of the report's engine; ComparePrior
// records whether the text equals priorValue_, and PrintContent uses this to skip drawing.
// SaveContentState and RestoreContentState keep these flags in bytes of the cache record, whose
// size the constructor sets.
struct DBMemoClassRegistration {
    DBMemoClassRegistration() { reportengine::RegisterClass(TppDBMemo::StaticClass()); }
    ~DBMemoClassRegistration() { reportengine::UnregisterClass(TppDBMemo::StaticClass()); }
};
// Its constructor registers the class when the program loads and its destructor unregisters it at
// exit.
const DBMemoClassRegistration dbMemoClassRegistration;

// The memo's 16 bytes, then the DB memo's own.
constexpr int kDBMemoRecordSize = 18;
// Byte offsets in the cache record written by SaveContentState; each byte holds 0 or 1.
enum DBMemoRecordOffset : int { kDBMemoAlreadyPrinted = 10, kDBMemoPriorValueSame = 16, kDBMemoResetOnCompute = 17 };

}  // namespace

const EngineClass& TppDBMemo::StaticClass() {
    // The lambda runs once, on the first call, and every later call answers the same description.
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppDBMemo"), &TppCustomMemo::StaticClass());
        reportengine::ClassBuilder<TppDBMemo>(info)
            .Creatable()
            .Property(QStringLiteral("AutoDisplay"), &TppDBMemo::AutoDisplay, &TppDBMemo::SetAutoDisplay)
            .Property(QStringLiteral("DataField"), &TppDBMemo::DataField, &TppDBMemo::SetDataField)
            .Property(QStringLiteral("SuppressRepeatedValues"), &TppDBMemo::SuppressRepeatedValues,
                      &TppDBMemo::SetSuppressRepeatedValues)
            .Member(QStringLiteral("OnGetMemo"), &TppDBMemo::OnGetMemo);
        return info;
    }();
    return cls;
}

TppDBMemo::TppDBMemo(EngineComponent* owner) : TppCustomMemo(owner) {
    // Gives the cache record room for the DB memo's bytes, the last at offset 17.
    SetCacheRecordSize(kDBMemoRecordSize);
    // Any edit of the lines, including LinesChanged's own SetText, marks linesFrom_ stale, so the
    // next field display rewrites them.
    OwnLines().OnChange = [this] { linesFromValid_ = false; };
}

TppDBMemo::~TppDBMemo() = default;

TStrings& TppDBMemo::GetLines() {
    // Reading the lines refreshes them from the current record.
    if (!readingLines_) {
        // A call made while LinesChanged runs, from OnGetMemo for example, gets the lines as they
        // are without a second refresh.
        readingLines_ = true;
        LinesChanged();
        readingLines_ = false;
    }
    return TppCustomMemo::GetLines();
}

void TppDBMemo::LinesChanged() {
    TStrings& lines = TppCustomMemo::GetLines();
    // A handler or any kEventGetMemo listener supplies the lines and takes precedence over the
    // data field.
    const bool supplied = static_cast<bool>(OnGetMemo) || HasEventListener(reportengine::kEventGetMemo);
    // The only path that remembers which text the lines came from.
    if (autoDisplay_ && !supplied && IsReportPrinting() && IsDataAvailable()) {
        TppDataPipeline* pipeline = DataPipeline();
        const QString field = DataField();
        const QString& text =
            fieldText_.Get(pipeline, field, [pipeline, &field] { return pipeline->GetFieldAsString(field); });
        // The lines already hold this text and have not been edited since, so nothing is
        // reassigned and no change is announced.
        if (linesFromValid_ && text == linesFrom_) return;
        lines.SetText(text);
        TppCustomMemo::LinesChanged();
        // Set last: the lines' own change notices clear it.
        linesFrom_ = text;
        linesFromValid_ = true;
        return;
    }
    // Every other path leaves linesFrom_ stale, so a later field display always sets the lines
    // again.
    linesFromValid_ = false;
    // With neither auto display nor a supplier, the lines keep their own text and only the base
    // notification runs.
    if (autoDisplay_ || supplied) {
        lines.Clear();
        if (supplied) {
            if (IsReportPrinting()) {
                // The handler fills the lines after they were cleared; listeners then see its
                // result.
                if (OnGetMemo) OnGetMemo(this, &lines);
                // Listeners reach the lines as one text they may change.
                QString text = lines.Text();
                // One string parameter, "Lines", pointing at the local text, which is how
                // listeners change it.
                TraParamList params;
                params.AddParam(QStringLiteral("Lines"), reportengine::DataCode::String, nullptr, QString(), false,
                                true);
                params.SetParamPointer(0, text);
                BroadcastEvent(this, reportengine::kEventGetMemo, &params);
                if (text != lines.Text()) lines.SetText(text);
            }
        } else if (IsDataAvailable()) {
            TppDataPipeline* pipeline = DataPipeline();
            const QString field = DataField();
            const auto read = [pipeline, &field] { return pipeline->GetFieldAsString(field); };
            // Outside printing the field is read directly, without fieldText_.
            lines.SetText(IsReportPrinting() ? fieldText_.Get(pipeline, field, read) : read());
        }
    }
    TppCustomMemo::LinesChanged();
}

void TppDBMemo::SetDataField(const QString& value) {
    TppCustomMemo::SetDataField(value);
    // Refreshes the lines so they show the new field.
    GetLines();
}

void TppDBMemo::SetSuppressRepeatedValues(bool value) {
    if (suppressRepeatedValues_ == value) return;
    suppressRepeatedValues_ = value;
    // Traversal events reach EventNotify only while repeats are suppressed.
    EventMask().set(reportengine::kEventTraversal, value);
    LayoutChanged();
    PropertyChange();
}

// For record texts "A", "A", "B" this gives false, true, false; a pending reset makes the text
// count as new whatever it is.
void TppDBMemo::ComparePrior() {
    const QString text = GetText();
    if (ResetOnCompute() || text != priorValue_) {
        priorValue_ = text;
        priorValueSame_ = false;
    } else {
        priorValueSame_ = true;
    }
    // The reset applies to one comparison only.
    AssignResetOnCompute(false);
}

void TppDBMemo::Compute() { ComparePrior(); }

void TppDBMemo::ClearRepeatState() {
    alreadyPrinted_ = false;
    priorValue_.clear();
    priorValueSame_ = false;
}

void TppDBMemo::SetResetOnCompute() {
    // The next ComparePrior treats the text as new.
    TppCustomMemo::SetResetOnCompute();
    ClearRepeatState();
}

void TppDBMemo::ResetOverFlow() {
    fieldText_.Invalidate();
    TppCustomMemo::ResetOverFlow();
    ClearRepeatState();
    // Without suppression the memo does not listen to the report's engine.
    if (!suppressRepeatedValues_) return;
    // Each record change of the run compares the text with the previous record's.
    if (const reportengine::ReportLink* report = GetReport())
        if (TppCommunicator* engine = report->EngineCommunicator()) engine->AddEventListener(this);
}

void TppDBMemo::EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) {
    TppCustomMemo::EventNotify(communicator, eventId, params);
    // Compute is what each traversal event runs.
    if (eventId == reportengine::kEventTraversal && suppressRepeatedValues_) Compute();
}

void TppDBMemo::PrintContent() {
    if (!suppressRepeatedValues_) {
        TppCustomMemo::PrintContent();
        return;
    }
    // Without a pipeline this is false.
    const bool firstRecord = DataPipeline() && DataPipeline()->StateContains(TppDataPipeline::FirstRecord);
    // Drawn when the text differs from the previous record's, or once on the first record; a
    // repeat takes no space and is not drawn.
    if (!priorValueSame_ || (firstRecord && !alreadyPrinted_)) {
        alreadyPrinted_ = true;
        TppCustomMemo::PrintContent();
    } else {
        SetSpaceUsed(0);
        SetDrawComponent(false);
    }
    // Compares after printing, so the next record is measured against this one.
    ComparePrior();
}

void TppDBMemo::StartPage() {
    // A value changed in place shows from the next page on.
    fieldText_.Invalidate();
    TppCustomMemo::StartPage();
}

void TppDBMemo::SaveContentState(quint8* record) const {
    TppCustomMemo::SaveContentState(record);
    // Each flag is stored as one byte, 0 or 1.
    record[kDBMemoAlreadyPrinted] = alreadyPrinted_;
    record[kDBMemoPriorValueSame] = priorValueSame_;
    record[kDBMemoResetOnCompute] = ResetOnCompute();
}

void TppDBMemo::RestoreContentState(const quint8* record) {
    TppCustomMemo::RestoreContentState(record);
    alreadyPrinted_ = record[kDBMemoAlreadyPrinted] != 0;
    priorValueSame_ = record[kDBMemoPriorValueSame] != 0;
    // Only repeats compare with the prior value: other memos skip reading their field again for it.
    if (suppressRepeatedValues_) priorValue_ = GetText();
    // Restored last, after the base state and the prior text.
    AssignResetOnCompute(record[kDBMemoResetOnCompute] != 0);
}
