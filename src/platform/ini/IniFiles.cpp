// TIniFile over the file's lines: read, change a line or a section, write back atomically.
#include "platform/ini/IniFiles.h"

#include "platform/rtl/DurableFiles.h"
#include "platform/rtl/KillPoints.h"

#include <QFile>
#include <QSaveFile>
#include <optional>

namespace {

// The file as lines, with what is needed to write it back the way it was.
struct IniText {
    QStringList lines;
    // Load sets this to CRLF when any line of the file ends that way; Save ends every line with
    // it, the last one included.
    QString lineEnd = QStringLiteral("\n");
    // Lets Save write the UTF-8 byte order mark back only when the file had one.
    bool byteOrderMark = false;
};

IniText Load(const QString& fileName) {
    IniText ini;
    QFile file(fileName);
    // A file that cannot be opened, such as a missing one, reads as empty, so reads give defaults
    // and the first write creates it.
    if (!file.open(QIODevice::ReadOnly)) return ini;
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF))) {
        ini.byteOrderMark = true;
        text.remove(0, 1);
    }
    if (text.contains(QLatin1String("\r\n"))) ini.lineEnd = QStringLiteral("\r\n");
    if (text.isEmpty()) return ini;
    // Dropping one final newline keeps split from adding an empty last line: a=1 CRLF b=2 CRLF
    // becomes the lines a=1\r and b=2\r, and the loop below strips each \r.
    if (text.endsWith(u'\n')) text.chop(1);
    ini.lines = text.split(u'\n');
    for (QString& line : ini.lines)
        if (line.endsWith(u'\r')) line.chop(1);
    return ini;
}

void Save(const QString& fileName, const IniText& ini) {
    QString text = ini.byteOrderMark ? QString(QChar(0xFEFF)) : QString();
    for (const QString& line : ini.lines) text += line + ini.lineEnd;
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file until it is committed; a failed open, write or commit
    // throws EIniFileException naming the file.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !rtl::CommitWhole(file))
        throw EIniFileException(QStringLiteral("Unable to write to %1").arg(fileName));
    rtl::KillPoint("ini-written");
}

// The name of a "[Section]" line.
std::optional<QString> SectionName(const QString& line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'[')) return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0) return std::nullopt;
    // The text between '[' and the first ']', trimmed: "  [ Main ] ; note" gives "Main".
    return trimmed.mid(1, close - 1).trimmed();
}

// The key of a "Key=Value" line; comments and lines without "=" have none.
std::optional<QString> KeyName(const QString& line) {
    const QString trimmed = line.trimmed();
    const qsizetype equals = trimmed.indexOf(u'=');
    // equals <= 0 rejects both a line with no '=' and one that starts with '=', so an empty key is
    // never returned.
    if (trimmed.startsWith(u';') || equals <= 0) return std::nullopt;
    return trimmed.left(equals).trimmed();
}

QString ValueText(const QString& line) {
    // Everything after the first '=' belongs to the value, so a value may itself contain '='.
    QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
    // One pair of matching quotes is stripped: key="a b" gives a b, while a lone quote, or a value
    // opened with one kind of quote and closed with the other, stays as written.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Lines [first, end) of the first section of that name: first is the line after its header.
struct SectionRange {
    qsizetype header = -1, first = -1, end = -1;
    bool Found() const { return header >= 0; }
};

SectionRange FindSection(const QStringList& lines, const QString& section) {
    SectionRange range;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> name = SectionName(lines[i]);
        if (!name) continue;
        // Any header after the match ends the range, whatever its name; a later section of the
        // same name is not joined to it.
        if (range.Found()) {
            range.end = i;
            return range;
        }
        if (SameName(*name, section)) range.header = i, range.first = i + 1;
    }
    if (range.Found()) range.end = lines.size();
    return range;
}

// The line of the key within the section, or -1.
qsizetype FindKey(const QStringList& lines, const SectionRange& range, const QString& ident) {
    // Returns the first matching line, so a later duplicate key in the section is never read or
    // rewritten.
    for (qsizetype i = range.first; range.Found() && i < range.end; ++i) {
        const std::optional<QString> key = KeyName(lines[i]);
        if (key && SameName(*key, ident)) return i;
    }
    return -1;
}

QStringList KeysOf(const QStringList& lines, const SectionRange& range) {
    QStringList keys;
    for (qsizetype i = range.first; range.Found() && i < range.end; ++i) {
        const std::optional<QString> key = KeyName(lines[i]);
        // Distinct keys, compared without case, in order of first appearance and in their first
        // spelling.
        if (key && !keys.contains(*key, Qt::CaseInsensitive)) keys << *key;
    }
    return keys;
}

bool ParseInteger(QString text, int& value) {
    bool ok = false;
    text = text.trimmed();
    // The 0x and $ prefixes are read as unsigned hexadecimal and then cast to int: $1F gives 31. A
    // bare 0x falls through to the decimal parse and fails.
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) && text.size() > 2)
        value = int(text.mid(2).toUInt(&ok, 16));
    else if (text.startsWith(u'$')) value = int(text.mid(1).toUInt(&ok, 16));
    else value = text.toInt(&ok, 10);
    return ok;
}

}  // namespace

TIniFile::TIniFile(const QString& fileName) : fileName_(fileName) {}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) {
    const IniText ini = Load(fileName_);
    const qsizetype line = FindKey(ini.lines, FindSection(ini.lines, section), ident);
    // A key that is present with an empty value returns empty text, not the default.
    return line < 0 ? defaultValue : ValueText(ini.lines[line]);
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
    IniText ini = Load(fileName_);
    const SectionRange range = FindSection(ini.lines, section);
    const qsizetype line = FindKey(ini.lines, range, ident);
    if (line >= 0) {
        // The existing key keeps its spelling, and the spaces around '=' are dropped: writing PORT
        // over "Port = 1" gives Port=value.
        ini.lines[line] = *KeyName(ini.lines[line]) + u'=' + value;
    } else if (range.Found()) {
        // After the section's last non-blank line, so blank lines between sections stay where they are.
        qsizetype at = range.end;
        while (at > range.first && ini.lines[at - 1].trimmed().isEmpty()) --at;
        // With [A], x=1, a blank line and [B], end is 3 and at backs up to 2, so the new line
        // lands right after x=1.
        ini.lines.insert(at, ident + u'=' + value);
    } else {
        // A missing section is appended at the end of the file, holding just this one key.
        ini.lines << u'[' + section + u']' << ident + u'=' + value;
    }
    Save(fileName_, ini);
}

int TIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) {
    int value = 0;
    // The empty default makes a missing key fail ParseInteger and fall back to defaultValue.
    return ParseInteger(ReadString(section, ident, QString()), value) ? value : defaultValue;
}

void TIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
    WriteString(section, ident, QString::number(value));
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) {
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::ReadSections(QStringList& strings) {
    strings.clear();
    for (const QString& line : Load(fileName_).lines) {
        const std::optional<QString> name = SectionName(line);
        if (name && !strings.contains(*name, Qt::CaseInsensitive)) strings << *name;
    }
}

void TIniFile::ReadSection(const QString& section, QStringList& strings) {
    const IniText ini = Load(fileName_);
    // Only the first section of that name is listed.
    strings = KeysOf(ini.lines, FindSection(ini.lines, section));
}

void TIniFile::ReadSectionValues(const QString& section, QStringList& strings) {
    const IniText ini = Load(fileName_);
    const SectionRange range = FindSection(ini.lines, section);
    strings.clear();
    for (const QString& key : KeysOf(ini.lines, range))
        strings << key + u'=' + ValueText(ini.lines[FindKey(ini.lines, range, key)]);
}

bool TIniFile::SectionExists(const QString& section) {
    QStringList keys;
    ReadSection(section, keys);
    // A section whose header is present but holds no keys reports false.
    return !keys.isEmpty();
}

bool TIniFile::ValueExists(const QString& section, const QString& ident) {
    QStringList keys;
    ReadSection(section, keys);
    return keys.contains(ident, Qt::CaseInsensitive);
}

void TIniFile::EraseSection(const QString& section) {
    IniText ini = Load(fileName_);
    bool erased = false;
    // FindSection runs again after each removal, so every section of that name is removed. Each
    // goes from its header to the next header, blank lines and comments included.
    for (SectionRange range = FindSection(ini.lines, section); range.Found(); range = FindSection(ini.lines, section)) {
        ini.lines.remove(range.header, range.end - range.header);
        erased = true;
    }
    // Nothing is written when no section matched, so erasing in a missing file does not create it.
    if (erased) Save(fileName_, ini);
}

void TIniFile::DeleteKey(const QString& section, const QString& ident) {
    IniText ini = Load(fileName_);
    const qsizetype line = FindKey(ini.lines, FindSection(ini.lines, section), ident);
    if (line < 0) return;
    ini.lines.removeAt(line);
    Save(fileName_, ini);
}
