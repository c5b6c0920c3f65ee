// TppCustomRichText and TppRichText: the content, the mail merge, the space calculation and the page record.
#include "reportengine/core/ppRichText.h"

#include "platform/richtext/RtfWriter.h"
#include "platform/rtl/DurableFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "reportengine/core/ReportLink.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDrwCmdRichText.h"
#include "reportengine/core/ppPlainText.h"
#include "reportengine/core/ppRTFEngine.h"

#include <QRect>
#include <cstring>

using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::kHorizontal;
using reportengine::kVertical;

namespace {

// Registers TppRichText with the engine when the program starts.
const reportengine::ClassRegistration<TppRichText> richTextClassRegistration;

// The stretchable's ten bytes, then StartCharPos and EndCharPos.
constexpr int kStartCharPosOffset = 10;
constexpr int kEndCharPosOffset = 14;
// Ten stretchable bytes plus two 4-byte character positions: 10 + 4 + 4 = 18.
constexpr int kRichTextRecordSize = 18;

// RTF is 8-bit text; a plain text with characters past Latin-1 is turned into RTF so that none is lost.
QByteArray RtfBytes(const QString& text) {
    // indexOf returns -1 when there is no NUL, and left(-1) keeps the whole string, so only a
    // string that holds a NUL is cut.
    const QString content = text.left(text.indexOf(QChar::Null));
    const bool latin1 = std::all_of(content.begin(), content.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    // Text that already starts with the RTF header, or whose characters are all at most 0xFF, is
    // passed on byte for byte; e.g. "Grüße" stays as it is, while "Ω" goes through a document and
    // the RTF writer.
    if (latin1 || content.startsWith(QLatin1String("{\\rtf"))) return content.toLatin1();
    QTextDocument document;
    document.setPlainText(content);
    return richtext::WriteRtf(document);
}

}  // namespace

const EngineClass& TppCustomRichText::StaticClass() {
    // Built once, on the first call, by a function-local static; it records the parent class and
    // the published properties with their getters and setters.
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppCustomRichText"), &TppStretchable::StaticClass());
        reportengine::ClassBuilder<TppCustomRichText>(info)
            .Property(QStringLiteral("Color"), &TppCustomRichText::Color, &TppCustomRichText::SetColor)
            .Property(QStringLiteral("KeepTogether"), &TppCustomRichText::KeepTogether,
                      &TppCustomRichText::SetKeepTogether)
            .Property(QStringLiteral("ReprintOnOverFlow"), &TppCustomRichText::ReprintOnOverFlow,
                      &TppCustomRichText::SetReprintOnOverFlow)
            .Property(QStringLiteral("ShiftRelativeTo"), &TppCustomRichText::ShiftRelativeTo,
                      &TppCustomRichText::SetShiftRelativeTo)
            .Property(QStringLiteral("ShiftWithParent"), &TppCustomRichText::ShiftWithParent,
                      &TppCustomRichText::SetShiftWithParent)
            .Property(QStringLiteral("Stretch"), &TppCustomRichText::Stretch, &TppCustomRichText::SetStretch)
            .Property(QStringLiteral("Transparent"), &TppCustomRichText::Transparent,
                      &TppCustomRichText::SetTransparent)
            .Property(QStringLiteral("Visible"), &TppCustomRichText::Visible, &TppCustomRichText::SetVisible);
        return info;
    }();
    return cls;
}

TppCustomRichText::TppCustomRichText(EngineComponent* owner) : TppStretchable(owner) {
    // Each page record holds 18 bytes, room for the two character positions that SaveContentState
    // writes.
    SetCacheRecordSize(kRichTextRecordSize);
    // Draw commands for this component are TppDrawRichText, filled by PropertiesToDrawCommand.
    SetDrawCommandClass(&TppDrawRichText::StaticClass());
}

TppCustomRichText::~TppCustomRichText() = default;

// ---- the content

const QByteArray& TppCustomRichText::GetRichTextStream() {
    // LoadContent refreshes rtfStream_ first; on this class it does nothing, so the stream is
    // whatever SetRichText last stored.
    LoadContent();
    return rtfStream_;
}

QString TppCustomRichText::GetRichText() {
    const QByteArray& stream = GetRichTextStream();
    // An edit with no lines gives an empty string even when the stream still holds bytes.
    return richEdit_.LineCount() > 0 ? QString::fromLatin1(stream) : QString();
}

void TppCustomRichText::SetRichText(const QString& value) {
    // The converted bytes are kept in rtfStream_ and also loaded into the edit, so the stream and
    // the edit agree until the edit changes.
    rtfStream_ = RtfBytes(value);
    LoadFromRTFStream(rtfStream_);
}

void TppCustomRichText::LoadFromRTFStream(const QByteArray& stream) {
    // A positive MaxLength below the stream's byte count is raised to that count so the load is
    // not cut short; a MaxLength of zero or less is left alone.
    if (richEdit_.MaxLength > 0 && richEdit_.MaxLength < stream.size()) richEdit_.MaxLength = int(stream.size());
    richEdit_.LoadFromRTF(stream);
}

void TppCustomRichText::LoadFromFile(const QString& aFileName) {
    TFileStream file(aFileName, fmOpenRead | fmShareDenyWrite);
    // The whole file is read at once into a buffer of its size, then loaded as RTF.
    QByteArray bytes(qsizetype(file.Size()), '\0');
    file.ReadBuffer(bytes.data(), bytes.size());
    LoadFromRTFStream(bytes);
}

void TppCustomRichText::SaveToFile(const QString& aFileName) const {
    // Written beside the file and renamed over it, so a full disk or a crash leaves the old file whole.
    QString error;
    if (!rtl::WriteFileWhole(aFileName, SaveToRTFStream(), error))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(aFileName, error));
}

int TppCustomRichText::FindText(const QString& searchStr, int startPos, int length, bool wholeWord,
                                bool matchCase) const {
    // Searches richEdit_ only, never the merged copy.
    return richEdit_.FindText(searchStr, startPos, length, wholeWord, matchCase);
}

void TppCustomRichText::AssignLines(const QStringList& lines) {
    // While the component is being read from a stream the lines are ignored, so the content that
    // was read stands.
    if (ComponentState() & reportengine::csReading) return;
    // Lines are joined with CR LF; e.g. {"a","b"} becomes "a\r\nb", which RtfBytes then converts.
    SetRichText(lines.join(QStringLiteral("\r\n")));
}

void TppCustomRichText::SetMailMerge(bool value) {
    // Setting the same value again does nothing and raises no change notifications.
    if (value == mailMerge_) return;
    mailMerge_ = value;
    PropertyChange();
    LayoutChanged();
}

// mergeEdit_ exists only after PrepareMailMerge, so with MailMerge on before the first print the
// plain edit is used.
TppRichEdit& TppCustomRichText::ActiveEdit() { return mailMerge_ && mergeEdit_ ? *mergeEdit_ : richEdit_; }

// ---- the mail merge

void TppCustomRichText::PrepareMailMerge() {
    // The merge edit is created once and reused; each call reloads it from richEdit_, so every
    // print starts again from the unmerged tags.
    if (!mergeEdit_) mergeEdit_ = std::make_unique<TppRichEdit>();
    mergeEdit_->MaxLength = richEdit_.MaxLength;
    mergeEdit_->LoadFromRTF(richEdit_.SaveToRTF());
}

void TppCustomRichText::Merge() {
    const reportengine::ReportLink* report = GetReport();
    TppDataPipeline* pipeline = report ? report->ReportDataPipeline() : nullptr;
    // Without a report pipeline or a prepared merge edit nothing is replaced and the tags print as
    // written.
    if (!pipeline || !mergeEdit_) return;
    TStringList names;
    TStringList aliases;
    pipeline->GetFieldNames(names);
    // Only custom pipelines supply aliases; an alias is taken to name the field at the same
    // position in names.
    if (auto* custom = dynamic_cast<TppCustomDataPipeline*>(pipeline)) custom->GetFieldAliases(aliases);
    TppRichEdit& edit = *mergeEdit_;
    edit.SelectAll();
    // length starts as the full text length and is refreshed after each replacement, because a
    // value's length differs from its tag's.
    int length = edit.SelLength();
    int position = 0;
    for (;;) {
        const int open = edit.FindText(QStringLiteral("<"), position, length, false, false);
        const int close = edit.FindText(QStringLiteral(">"), position, length, false, false);
        // A tag is a "<" before the next ">", and the text between them is the candidate name;
        // e.g. "<Name>" gives "Name".
        if (open >= 0 && close >= 0 && open < close) {
            edit.SetSelStart(open);
            edit.SetSelLength(close - open + 1);
            QString name = edit.SelText().mid(1, close - open - 1);
            int index = names.IndexOf(name);
            if (index < 0) {
                const int alias = aliases.IndexOf(name);
                // A name found only among the aliases is swapped for the field name at the same
                // index, and index takes that position.
                if (alias >= 0 && alias < names.Count()) name = names.Get(index = alias);
            }
            if (index >= 0) {
                const QString value = pipeline->GetFieldAsString(name);
                edit.SetSelText(value);
                length = edit.TextLength();
                // Scanning goes on behind the value: a value holding a tag (its own, say) would never end.
                position = edit.SelStart();
                continue;
            }
        }
        // When the candidate is no field, scanning restarts one past the first bracket found; e.g.
        // in "a <b <c>" the text "b <c" is no field, position becomes 3, and the next pass finds
        // "<c>".
        if (open >= 0 && close >= 0) position = open < close ? open + 1 : close + 1;
        else if (close >= 0) position = close + 1;
        else if (open >= 0) position = open + 1;
        else break;
    }
}

// ---- the space calculation

void TppCustomRichText::PrintContent() {
    // Called for its effect: it refreshes the content (for TppDBRichText from its event or field)
    // before any merge.
    GetRichText();
    if (mailMerge_) {
        PrepareMailMerge();
        Merge();
    }
    TppRichEdit& edit = ActiveEdit();
    // Only a stretching component in a dynamic band is split across pages; otherwise the whole
    // text is one piece taking the component's height.
    if (InDynamicBand() && Stretch()) {
        PrintStretching(edit);
        return;
    }
    StartCharPos = 0;
    EndCharPos = edit.TextLength();
    SetSpaceUsed(mmHeight());
    SetOverFlow(false);
}

void TppCustomRichText::PrintStretching(TppRichEdit& edit) {
    // A continuation resumes one past the last character printed before; with no overflow it
    // starts at 0.
    StartCharPos = OverFlow() ? EndCharPos + 1 : 0;
    edit.SelectAll();
    // EndCharPos is the index of the last character, so an empty text gives -1.
    EndCharPos = edit.SelLength() - 1;
    const int end = EndCharPos;
    int height = 0;
    int last = end + 1;
    if (end >= 0 && StartCharPos <= end) {
        const reportengine::PrinterResolution* printer = GetPrinter();
        // Measured at the printer's resolution when there is a printer, else at the screen's.
        const int dpiX = printer ? printer->PixelsPerInch(kHorizontal) : reportengine::ScreenPixelsPerInch();
        const int dpiY = printer ? printer->PixelsPerInch(kVertical) : reportengine::ScreenPixelsPerInch();
        reportengine::MeasuringImage surface(dpiX, dpiY);
        // The fit rectangle is the component's print area in printer pixels; FitRange sets height
        // to the measured height and last to the last character that fits.
        const QRect rect(0, 0,
                         qRound(ConvertFromMMThousandths(PrintPosition.Right - PrintPosition.Left, utPrinterPixels,
                                                         kHorizontal, printer)),
                         qRound(ConvertFromMMThousandths(PrintPosition.Bottom - PrintPosition.Top, utPrinterPixels,
                                                         kVertical, printer)));
        // Whether all fitted is read from the position, not the answer: the answer also tells of a break at a
        // paragraph end, and the rest of the text would be lost.
        TppRTFEngine::FitRange(edit.Document(), surface.Image, height, last, rect, {StartCharPos, end});
        height = ConvertToMMThousandths(utPrinterPixels, kVertical, printer, float(height));
    }
    // Everything from StartCharPos through end fits, so the text ends on this page; an empty text
    // takes no space.
    if (last > end) {
        SetOverFlow(false);
        SetSpaceUsed(end >= 0 ? height : 0);
        SetKeptTogether(false);
        return;
    }
    if (last < StartCharPos) {
        // Not even the first line fits here: nothing prints, and the next page starts where this one would have.
        EndCharPos = StartCharPos - 1;
        SetOverFlow(true);
        SetSpaceUsed(0);
        return;
    }
    // E.g. 100 characters (end 99) printed from 0 with 0 to 40 fitting: EndCharPos becomes 40,
    // overflow is set, and the next page starts at 41.
    EndCharPos = last;
    SetOverFlow(true);
    SetSpaceUsed(height);
    // With keep together asked for, this page takes none of the text and no space; the -1 range
    // makes CreateDrawCommand skip the page, and the next page starts from 0 because -1 + 1 = 0.
    if (NeedsKeepTogether()) {
        SetSpaceUsed(0);
        SetKeptTogether(true);
        StartCharPos = -1;
        EndCharPos = -1;
    }
}

// ---- the draw command and the page record

void TppCustomRichText::CreateDrawCommand(TppPage* aPage) {
    // A page that holds none of the text gets no command: a range of -1 would mean the whole text.
    if (StartCharPos < 0 || EndCharPos < StartCharPos) return;
    // Reached only for a range of at least one character.
    TppStretchable::CreateDrawCommand(aPage);
}

void TppCustomRichText::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    TppStretchable::PropertiesToDrawCommand(aDrawCommand);
    // Command types other than TppDrawRichText get only the base properties.
    auto* rich = dynamic_cast<TppDrawRichText*>(aDrawCommand);
    if (!rich) return;
    rich->Color = Color();
    rich->Left = PrintPosition.Left;
    rich->Top = PrintPosition.Top;
    rich->Width = PrintPosition.Right - PrintPosition.Left;
    rich->Height = PrintPosition.Bottom - PrintPosition.Top;
    rich->StartCharPos = StartCharPos;
    rich->EndCharPos = EndCharPos;
    rich->Transparent = Transparent();
    // The active edit's RTF is sent, so with MailMerge on the page shows merged values; the
    // command draws only StartCharPos through EndCharPos of it.
    rich->RichTextStream = ActiveEdit().SaveToRTF();
}

void TppCustomRichText::SaveContentState(quint8* record) const {
    const qint32 start = StartCharPos;
    const qint32 end = EndCharPos;
    // memcpy because offsets 10 and 14 are not 4-byte aligned; the values are written in host byte
    // order.
    std::memcpy(record + kStartCharPosOffset, &start, sizeof start);
    std::memcpy(record + kEndCharPosOffset, &end, sizeof end);
}

void TppCustomRichText::RestoreContentState(const quint8* record) {
    qint32 start = 0;
    qint32 end = 0;
    std::memcpy(&start, record + kStartCharPosOffset, sizeof start);
    std::memcpy(&end, record + kEndCharPosOffset, sizeof end);
    // The restored EndCharPos is where a following PrintStretching resumes when OverFlow is set.
    StartCharPos = start;
    EndCharPos = end;
}

// ---- TppRichText

const EngineClass& TppRichText::StaticClass() {
    // Built once like the class above; TppRichText is creatable and adds Caption, MailMerge and
    // RichText, the last reached through lambdas because GetRichText is not const.
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppRichText"), &TppCustomRichText::StaticClass());
        reportengine::ClassBuilder<TppRichText>(info)
            .Creatable()
            .Property(QStringLiteral("Caption"), &TppRichText::Caption, &TppRichText::SetCaption)
            .Property(QStringLiteral("MailMerge"), &TppRichText::MailMerge, &TppRichText::SetMailMerge)
            .Property(
                QStringLiteral("RichText"),
                [](const TppRichText& rich) { return const_cast<TppRichText&>(rich).GetRichText(); },
                [](TppRichText& rich, const QString& value) { rich.SetRichText(value); });
        return info;
    }();
    return cls;
}

TppRichText::TppRichText(EngineComponent* owner) : TppCustomRichText(owner) {
    // Caption is made the default property, of the edit-text kind.
    SetDefaultProp(QStringLiteral("Caption"), reportengine::kPropEditText);
}

TppRichText::~TppRichText() = default;

// Stores the edit's current RTF as the stream, so GetRichTextStream returns what the edit holds
// now, including changes made after SetRichText.
void TppRichText::LoadContent() { RTFStream() = SaveToRTFStream(); }

void TppRichText::AssignLines(const QStringList& lines) {
    if (ComponentState() & reportengine::csReading) return;
    // The change and layout notifications follow the base assignment; during reading both are
    // skipped.
    TppCustomRichText::AssignLines(lines);
    PropertyChange();
    LayoutChanged();
}
