// The CSV reader: records ended by CR, LF or CR LF (except inside a quoted field), split by a four-state scanner.
#include "admin/CsvParser.h"

#include "platform/rtl/EightBitText.h"

#include <algorithm>

namespace {

constexpr qint64 kCsvBlockSize = 64 * 1024;

enum class CsvScan { FieldStart, Unquoted, Quoted, AfterQuote };

// The scanner's states alone, over the bytes of a line from the given state: true when the line ends inside a
// quoted field. The quote and the delimiter are plain ASCII in every text the reader takes, so bytes will do.
// badClose, when given, is set when a quoted field is closed by a quote that neither the delimiter, a second
// quote nor the line's end follows.
bool EndsQuoted(QByteArrayView line, char delimiter, CsvScan state, bool* badClose = nullptr) {
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        switch (state) {
            case CsvScan::FieldStart:
                state = c == '"' ? CsvScan::Quoted : c == delimiter ? CsvScan::FieldStart : CsvScan::Unquoted;
                break;
            case CsvScan::Unquoted:
                if (c == delimiter) state = CsvScan::FieldStart;
                break;
            case CsvScan::Quoted:
                if (c != '"') break;
                if (i == line.size() - 1) return false;
                if (badClose && line[i + 1] != delimiter && line[i + 1] != '"') *badClose = true;
                state = line[i + 1] == delimiter ? CsvScan::Unquoted : CsvScan::AfterQuote;
                break;
            case CsvScan::AfterQuote:
                if (c == '"') state = CsvScan::Quoted;
                break;
        }
    }
    return state == CsvScan::Quoted;
}

}  // namespace

void SplitCsvLine(const QString& line, QStringList& list, QChar delimiter) {
    const QChar quote = QLatin1Char('"');
    const qsizetype length = line.size();
    CsvScan state = CsvScan::FieldStart;
    QString field;
    // The states that only collect characters take them in one step, up to the next character that matters.
    qsizetype i = 0;
    while (i < length) {
        switch (state) {
            case CsvScan::FieldStart: {
                const QChar c = line[i];
                const bool last = i == length - 1;
                field.clear();
                if (c == quote) {
                    state = CsvScan::Quoted;
                } else if (c == delimiter) {
                    list << field;
                    if (last) list << QString();
                } else {
                    field = c;
                    state = CsvScan::Unquoted;
                    if (last) list << field;
                }
                ++i;
                break;
            }
            case CsvScan::Unquoted: {
                // Double quotes here are ordinary characters.
                const qsizetype end = line.indexOf(delimiter, i);
                field += QStringView(line).mid(i, (end < 0 ? length : end) - i);
                list << field;
                if (end < 0 || end == length - 1) {
                    if (end >= 0) list << QString();
                    i = length;
                } else {
                    state = CsvScan::FieldStart;
                    i = end + 1;
                }
                break;
            }
            case CsvScan::Quoted: {
                // Delimiters here are part of the field; a field still open at the line's end is not added.
                const qsizetype end = line.indexOf(quote, i);
                if (end < 0) {
                    i = length;
                    break;
                }
                field += QStringView(line).mid(i, end - i);
                if (end == length - 1) list << field;
                else state = line[end + 1] == delimiter ? CsvScan::Unquoted : CsvScan::AfterQuote;
                i = end + 1;
                break;
            }
            case CsvScan::AfterQuote: {
                // Text between a closing quote and the next quote is dropped; a second quote is a literal one.
                const qsizetype next = line.indexOf(quote, i);
                if (next < 0) {
                    i = length;
                    break;
                }
                field += quote;
                state = CsvScan::Quoted;
                i = next + 1;
                break;
            }
        }
    }
}

TwpsCsvParser::TwpsCsvParser() { SetDelimiterMode(0); }

TwpsCsvParser::~TwpsCsvParser() { CloseFile(); }

bool TwpsCsvParser::OpenFile(const QString& fileName) {
    CloseFile();
    stream_.setFileName(fileName);
    if (!stream_.open(QIODevice::ReadOnly)) return false;
    buffer_.clear();
    bufferStart_ = 0;
    bufferPos_ = 0;
    unclosedFrom_ = -1;
    size_ = stream_.size();
    AtStart = true;
    FileOpen = true;
    // Spreadsheets save UTF-8 with a byte order mark, which opens the text and is no part of its first field.
    if (FillBuffer() && buffer_.startsWith("\xEF\xBB\xBF")) bufferPos_ = 3;
    return true;
}

void TwpsCsvParser::CloseFile() {
    if (FileOpen) stream_.close();
    FileOpen = false;
}

qint64 TwpsCsvParser::GetPosition() const { return bufferStart_ + bufferPos_; }

qint64 TwpsCsvParser::GetSize() const { return FileOpen ? size_ : 0; }

void TwpsCsvParser::SetDelimiterMode(int mode) {
    DelimiterMode = mode;
    if (mode == 0) Delimiter = QLatin1Char(',');
    if (mode == 1) Delimiter = QLatin1Char('\t');
}

bool TwpsCsvParser::FillBuffer() {
    if (bufferPos_ < buffer_.size()) return true;
    bufferStart_ += buffer_.size();
    buffer_ = stream_.read(kCsvBlockSize);
    bufferPos_ = 0;
    return !buffer_.isEmpty();
}

void TwpsCsvParser::Seek(qint64 position) {
    if (position >= bufferStart_ && position <= bufferStart_ + buffer_.size()) {
        bufferPos_ = static_cast<int>(position - bufferStart_);
        return;
    }
    stream_.seek(position);
    buffer_.clear();
    bufferStart_ = position;
    bufferPos_ = 0;
}

QByteArray TwpsCsvParser::ReadLine(QByteArray* lineEnd) {
    QByteArray line;
    if (lineEnd) lineEnd->clear();
    while (FillBuffer()) {
        const char* start = buffer_.constData() + bufferPos_;
        const char* stop = start + (buffer_.size() - bufferPos_);
        const char* end = std::find_if(start, stop, [](char c) { return c == '\r' || c == '\n'; });
        line.append(start, end - start);
        if (end == stop) {
            bufferPos_ = buffer_.size();
            continue;
        }
        const char first = *end;
        bufferPos_ += static_cast<int>(end - start) + 1;
        if (lineEnd) *lineEnd += first;
        if (first == '\r' && FillBuffer() && buffer_[bufferPos_] == '\n') {
            ++bufferPos_;
            if (lineEnd) *lineEnd += '\n';
        }
        break;
    }
    AtStart = false;
    return line;
}

bool TwpsCsvParser::ReadNextRecord() {
    Fields.clear();
    Line.clear();
    if (!FileOpen) return false;
    if (AtStart && SkipFirstLine && GetPosition() < GetSize()) ReadLine(nullptr);
    if (GetPosition() >= GetSize()) return false;
    // A quoted field may hold line breaks: the record goes on over its line ends until the quote closes.
    const char delimiter = static_cast<char>(Delimiter.toLatin1());
    QByteArray lineEnd;
    QByteArray record = ReadLine(&lineEnd);
    const qint64 afterFirst = GetPosition();
    bool open = EndsQuoted(record, delimiter, CsvScan::FieldStart);
    if (open && (unclosedFrom_ < 0 || afterFirst < unclosedFrom_)) {
        // Where the field closes is found first, without holding the lines: a stray quote would otherwise take
        // the rest of the file into one record. A field over several lines ends at a quote followed by the
        // delimiter or the line's end; a quote followed by anything else opens a field of a later row, so the
        // quote of this line was a stray one too.
        bool badClose = false;
        while (open && !badClose && GetPosition() < GetSize())
            open = EndsQuoted(ReadLine(nullptr), delimiter, CsvScan::Quoted, &badClose);
        const qint64 end = GetPosition();
        Seek(afterFirst);
        if (open) unclosedFrom_ = afterFirst;
        while (!open && !badClose && GetPosition() < end) {
            QByteArray nextEnd;
            record += lineEnd + ReadLine(&nextEnd);
            lineEnd = nextEnd;
        }
    }
    Line = rtl::EightBitOrUtf8Text(record);
    SplitCsvLine(Line, Fields, Delimiter);
    return true;
}
