// The rich edit's lines, read and changed through the edit's paragraphs and selection.
#include "controls/richedit/WwRichEditStrings.h"

#include "controls/richedit/WwRichEdit.h"
#include "platform/rtl/DurableFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

namespace {

// Get cuts every line it reads to this many characters.
constexpr int kLineBufferCharacters = 4096;

}  // namespace

int TwwRichEditStrings::Count() const {
    const int lines = edit_.LineCount();
    return edit_.LineText(lines - 1).isEmpty() ? lines - 1 : lines;
}

QString TwwRichEditStrings::Get(int index) const { return edit_.LineText(index).left(kLineBufferCharacters); }

void TwwRichEditStrings::Put(int index, const QString& text) {
    const int start = edit_.LineStart(index);
    // A negative start means there is no such line.
    if (start < 0) return;
    edit_.SetSelStart(start);
    // Only the line's text is selected, not its break, so the break and the following lines stay.
    edit_.SetSelLength(edit_.LineText(index).size());
    edit_.SetSelText(text);
}

void TwwRichEditStrings::Insert(int index, const QString& text) {
    if (index < 0) return;
    if (const int start = edit_.LineStart(index); start >= 0) {
        edit_.SetSelStart(start);
        edit_.SetSelLength(0);
        // The break after the new text pushes the old line at index down by one.
        edit_.SetSelText(text + QStringLiteral("\r\n"));
        return;
    }
    // Past the last line the break goes first, at the end of the line before, so the text becomes
    // the new last line.
    const int previous = edit_.LineStart(index - 1);
    if (previous < 0 || edit_.LineText(index - 1).isEmpty()) return;
    edit_.SetSelStart(previous + edit_.LineText(index - 1).size());
    edit_.SetSelLength(0);
    edit_.SetSelText(QStringLiteral("\r\n") + text);
}

void TwwRichEditStrings::Delete(int index) {
    const int start = edit_.LineStart(index);
    if (start < 0) return;
    const int next = edit_.LineStart(index + 1);
    // With a following line, the line and its break go: starts 0 and 3 remove 3 characters. The
    // last line instead takes the character before it along, so no break is left at the end.
    edit_.SetSelStart(next >= 0 || start == 0 ? start : start - 1);
    edit_.SetSelLength(next >= 0 ? next - start : edit_.TextLength() - (start == 0 ? 0 : start - 1));
    edit_.SetSelText(QString());
}

void TwwRichEditStrings::Clear() { edit_.SetText(QString()); }

// Goes through SetText, so a trailing break in the source's text adds no empty line.
void TwwRichEditStrings::Assign(const TStrings& source) { SetText(source.Text()); }

void TwwRichEditStrings::AddStrings(const TStrings& source) {
    // Adding lines goes through the selection, so the handler is held aside and put back on both
    // the normal and the exception path.
    auto selectionChange = std::move(edit_.OnSelectionChange);
    edit_.OnSelectionChange = nullptr;
    try {
        TStrings::AddStrings(source);
    } catch (...) {
        edit_.OnSelectionChange = std::move(selectionChange);
        throw;
    }
    edit_.OnSelectionChange = std::move(selectionChange);
}

void TwwRichEditStrings::SetText(const QString& text) {
    // A final line break ends the last line rather than starting another.
    QString body = text;
    // "a\r\nb\r\n" becomes "a\r\nb"; a single trailing "\n" or "\r" is cut the same way.
    if (body.endsWith(QLatin1String("\r\n"))) body.chop(2);
    else if (body.endsWith(QLatin1Char('\n')) || body.endsWith(QLatin1Char('\r'))) body.chop(1);
    const TCustomRichEdit::QuietChanges quiet(edit_);
    edit_.SetText(body);
}

void TwwRichEditStrings::LoadFromStream(TStream& stream) { edit_.LoadFromStreamLimited(stream, false, 0); }

void TwwRichEditStrings::SaveToStream(TStream& stream) const {
    const QByteArray bytes =
        edit_.StreamOut(edit_.PlainText ? controls::RichFormat::Text : controls::RichFormat::Rtf, false);
    stream.WriteBuffer(bytes.constData(), bytes.size());
}

void TwwRichEditStrings::LoadFromFile(const QString& fileName) {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

void TwwRichEditStrings::SaveToFile(const QString& fileName) const {
    // Written beside the file and renamed over it, so a full disk or a crash leaves the old file whole.
    const QByteArray bytes =
        edit_.StreamOut(edit_.PlainText ? controls::RichFormat::Text : controls::RichFormat::Rtf, false);
    QString error;
    // On failure raises EFCreateError with the file name and the reason WriteFileWhole reports.
    if (!rtl::WriteFileWhole(fileName, bytes, error))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, error));
}

void TwwRichEditStrings::SetUpdateState(bool updating) {
    // A hidden edit is left alone. Ending an update repaints the edit and fires OnChange once for
    // the whole batch.
    if (!edit_.isVisible()) return;
    edit_.setUpdatesEnabled(!updating);
    if (updating) return;
    edit_.update();
    ui::Fire(edit_.OnChange, &edit_);
}
