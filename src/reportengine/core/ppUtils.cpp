// The engine's text, list, name, page-list and system-variable helpers.
#include "reportengine/core/ppUtils.h"

#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/WholeCharacters.h"
#include "reportengine/core/EngineComponent.h"
#include "reportengine/core/ppTypesTexts.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// Ordering keys of the engine: integers right-aligned in 8 characters sort as text in numeric order.
QString OrderingKey(qint64 number) { return QStringLiteral("%1").arg(number, 8); }

}  // namespace

// Both texts are case-folded before the locale-aware comparison, so "Total" and "TOTAL" compare
// equal.
bool TextEqualsIgnoreCase(const QString& a, const QString& b) {
    return QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded()) == 0;
}

// Only one trailing empty part is dropped: "a,b," gives a and b, "a,,b" keeps its empty middle
// part and an empty text gives no parts.
QStringList SplitCommaText(const QString& text) {
    QStringList parts = text.split(u',');
    if (parts.last().isEmpty()) parts.removeLast();
    return parts;
}

void SplitCommaText(const QString& text, TStrings& list) {
    list.Clear();
    for (const QString& part : SplitCommaText(text)) list.Add(part);
}

QString RemoveCharFromText(QChar character, const QString& text) {
    QString result = text;
    result.remove(character);
    return result;
}

// Only forward slashes count; "dir/sub/file" gives "dir/sub/", and a name without one gives an
// empty text.
QString ExtractPathWithSlash(const QString& fileName) { return fileName.left(fileName.lastIndexOf(u'/') + 1); }

// Nothing happens when either pointer is null; otherwise the stream is emptied first.
void StringsToStream(const TStrings* list, TMemoryStream* stream) {
    if (!list || !stream) return;
    stream->Clear();
    const QByteArray bytes = list->Text().toUtf8();
    stream->WriteBuffer(bytes.constData(), bytes.size());
}

// Alignment 1 pads on the left, 2 centres with the odd blank on the right, anything else pads on
// the right: "ab" to 5 centred is " ab  ".
QString PadToLength(const QString& text, int length, int alignment) {
    if (text.size() == length) return text;
    // A cut never leaves half a character (a surrogate pair, a letter without its accent); the units it frees
    // are padded like a shorter text's.
    const QString kept = rtl::LeftWholeCharacters(text, length);
    const int blanks = length - int(kept.size());
    if (blanks <= 0) return kept;
    switch (alignment) {
        case 1: return QString(blanks, u' ') + kept;
        case 2: return QString(blanks / 2, u' ') + kept + QString(blanks - blanks / 2, u' ');
        default: return kept + QString(blanks, u' ');
    }
}

void LocalizeDecimalSeparators(TStrings& list) {
    for (int i = 0; i < list.Count(); ++i) {
        QString line = list.Get(i);
        const qsizetype dot = line.indexOf(u'.');
        if (dot < 0) continue;
        // Only the first dot is replaced, so "1.5" becomes "1,5" where the separator is a comma.
        line[dot] = FormatSettings.DecimalSeparator;
        list.Put(i, line);
    }
}

TDateTime TextToDateTime(const QString& text) { return StrToDateTime(text); }

reportengine::Rect MakeRect(qint32 left, qint32 top, qint32 right, qint32 bottom) { return {left, top, right, bottom}; }

// "TppLabel" gives "ppLabel".
QString ClassNameWithoutT(const reportengine::EngineObject* component) { return component->ClassName().mid(1); }

// "TppLabel" gives "Label".
QString ClassNameWithoutPrefix(const reportengine::EngineObject* component) { return component->ClassName().mid(3); }

// Returns the stem with the lowest positive number not used by the container's other components
// whose names start with it; a given component is itself skipped and limits the count to
// components that inherit from its class. For Label1, Label2 and Label4 the result is Label3.
QString GetUniqueComponentName(const reportengine::EngineComponent* container, const QString& stem,
                               const reportengine::EngineComponent* component) {
    if (!container) return stem;
    TStringList used;
    // Right-aligned keys make the sorted text order numeric (otherwise "10" would sort before
    // "2"), and ignoring duplicates keeps position i holding number i+1 until the first gap.
    used.SetSorted(true);
    used.Duplicates = dupIgnore;
    for (int i = 0; i < container->ComponentCount(); ++i) {
        const reportengine::EngineComponent* other = container->Components(i);
        if (other == component) continue;
        if (component && !other->InheritsFrom(component->ClassType())) continue;
        const QString name = other->Name();
        if (!name.startsWith(stem)) continue;
        int number = 0;
        if (TryStrToInt(name.mid(stem.size()), number) && number > 0) used.Add(OrderingKey(number));
    }
    // With no gap among 1 to the count, the number after the count is used.
    int free = used.Count() + 1;
    for (int i = 0; i < used.Count(); ++i) {
        if (used.Get(i) != OrderingKey(i + 1)) {
            free = i + 1;
            break;
        }
    }
    return stem + QString::number(free);
}

float ScaleToFit(qint32 width, qint32 height, qint32 boxWidth, qint32 boxHeight) {
    // A source with no positive width or height gives 0, and no division by zero happens. The
    // smaller ratio makes both sides fit: 200 by 100 into 100 by 100 gives 0.5.
    if (width <= 0 || height <= 0) return 0;
    return float(std::min(double(boxWidth) / width, double(boxHeight) / height));
}

bool TryReadLength(const QString& text, double& value) {
    const QString trimmed = text.trimmed();
    if (TryStrToFloat(trimmed, value)) return true;
    bool ok = false;
    value = trimmed.toDouble(&ok);
    return ok;
}

QString LengthText(double value) { return FloatToStrF(value, ffGeneral, 7, 0); }

void MMThousandthsListToUnits(TStrings& list, TppUnitType unit, int axis,
                              const reportengine::PrinterResolution* printer) {
    for (int i = 0; i < list.Count(); ++i) {
        // A line that is not an integer converts as 0.
        const float value = ConvertFromMMThousandths(StrToIntDef(list.Get(i), 0), unit, axis, printer);
        list.Put(i, LengthText(value));
    }
}

void UnitsListToMMThousandths(TStrings& list, TppUnitType unit, int axis,
                              const reportengine::PrinterResolution* printer) {
    for (int i = 0; i < list.Count(); ++i) {
        const double value = StrToFloatDef(list.Get(i), 0);
        list.Put(i, IntToStr(ConvertToMMThousandths(unit, axis, printer, float(value))));
    }
}

// ctDate, ctCustom and any value not listed give vtDate.
TppVarType CalcTypeToVarType(TppCalcType calcType) {
    switch (calcType) {
        case ctDateTime: return vtDateTime;
        case ctPrintDateTime: return vtPrintDateTime;
        case ctPageCount: return vtPageCount;
        case ctPageSet: return vtPageSet;
        case ctPageSetDesc: return vtPageSetDesc;
        case ctPageNo: return vtPageNo;
        case ctPageNoDesc: return vtPageNoDesc;
        case ctTime: return vtTime;
        default: return vtDate;
    }
}

// veTraversal and any value not listed give 35.
qint32 EventIdForVariableType(TppVarEventType eventType) {
    switch (eventType) {
        case veDataPipelineTraversal: return 39;
        case vePageStart: return 21;
        case vePageEnd: return 17;
        case veColumnStart: return 19;
        case veColumnEnd: return 15;
        case veReportStart: return 13;
        case veReportEnd: return 14;
        case veGroupStart: return 28;
        case veGroupEnd: return 27;
        case veGroupBeforeHeader: return 29;
        case veGroupBeforeFooter: return 30;
        default: return 35;
    }
}

// Numbers name pages and "a-b" names a to b; any other character just ends a number. "1,3-5" adds
// 1, 3, 5, then 4, and the sort gives 1, 3, 4, 5, the keys being right-aligned so text order is
// numeric.
void ParsePageList(const QString& text, TStrings& list, bool trim) {
    list.Clear();
    QSet<qint64> listed;
    const auto addPage = [&list, &listed, &text](qint64 page) {
        // A repeated page is skipped before the limit check and never counts toward it.
        if (listed.contains(page)) return;
        // A range typed by mistake (1-999999999) must not exhaust the memory of the program.
        if (list.Count() >= reportengine::kMaxListedPages) {
            throw EConvertError(QStringLiteral("The page list \"%1\" names more than %2 pages.")
                                    .arg(text)
                                    .arg(reportengine::kMaxListedPages));
        }
        listed.insert(page);
        list.Add(OrderingKey(page));
    };
    QString digits;
    qint64 rangeStart = 0;
    bool haveRangeStart = false;
    bool rangeOpen = false;
    const auto endNumber = [&] {
        if (digits.isEmpty()) return;
        const qint32 number = StrToInt(digits);
        digits.clear();
        addPage(number);
        if (rangeOpen) {
            // Both ends are already listed, so only the pages between them are added; a reversed
            // range such as "5-3" adds none and lists just 5 and 3.
            for (qint64 page = rangeStart; page <= qint64(number) - 1; ++page) addPage(page);
            haveRangeStart = false;
            rangeOpen = false;
        } else {
            rangeStart = qint64(number) + 1;
            haveRangeStart = true;
        }
    };
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            digits += c;
            continue;
        }
        endNumber();
        // A dash opens a range only right after a number: "-5" lists 5 alone, and "1-3-5" lists 1
        // to 3 and then 5 alone.
        if (c == u'-' && haveRangeStart) rangeOpen = true;
    }
    endNumber();
    // A TStringList sorts in place; other lists go through a QStringList and back.
    if (TStringList* sortable = dynamic_cast<TStringList*>(&list)) {
        sortable->Sort();
    } else {
        QStringList lines = list.ToStringList();
        lines.sort();
        list.SetStrings(lines);
    }
    // Trimming after the sort strips the alignment blanks; without it the lines keep their 8-wide
    // keys.
    if (trim) {
        for (int i = 0; i < list.Count(); ++i) list.Put(i, list.Get(i).trimmed());
    }
}

void SystemVariableText(TppVarType variableType, qint32 pageNo, qint32 pageCount, TDateTime printDateTime,
                        bool haveValues, QString& text) {
    // Without values, page number and page count both read 1 and the print date-time is the
    // current one.
    const QString n = QString::number(haveValues ? pageNo : 1);
    const QString m = QString::number(haveValues ? pageCount : 1);
    const TDateTime now = rtl::CurrentClock().Now();
    switch (variableType) {
        case vtDate: text = DateToStr(DateOf(now)); break;
        case vtDateTime: text = DateTimeToStr(now); break;
        case vtDocumentName: break;
        case vtPrintDateTime: text = DateTimeToStr(haveValues ? printDateTime : now); break;
        case vtPageCount: text = m; break;
        // Page 3 of 10 gives "3", a blank, engine text 16, a blank and "10".
        case vtPageSet: text = n + u' ' + EngineText(16) + u' ' + m; break;
        case vtPageSetDesc: text = EngineText(18) + u' ' + n + u' ' + EngineText(16) + u' ' + m; break;
        case vtPageNo: text = n; break;
        case vtPageNoDesc: text = EngineText(18) + u' ' + n; break;
        case vtTime: text = TimeToStr(TimeOf(now)); break;
    }
}

void GetSystemVariableText(TppVarType variableType, qint32 pageNo, qint32 pageCount, TDateTime printDateTime,
                           bool haveValues, QString& text) {
    SystemVariableText(variableType, pageNo, pageCount, printDateTime, haveValues, text);
}
