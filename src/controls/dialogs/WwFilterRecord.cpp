// The filter dialog's record test, run by the dataset for every record it reads.
#include "controls/dialogs/WwFilterDialog.h"

#include "controls/dialogs/WwFilterTypes.h"
#include "controls/dialogs/WwLookupFields.h"
#include "controls/dialogs/WwRtfText.h"
#include "controls/edit/WwFieldLists.h"
#include "controls/edit/WwIntl.h"
#include "controls/edit/WwLibraryDataSets.h"
#include "platform/db/Field.h"
#include "platform/rtl/CaseFold.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/NumberParse.h"

#include <QTextDocument>
#include <cmath>

using namespace dialogs;

namespace {

// The value of the field in the record under test: the library's datasets hand it over, others show it, a
// lookup field through its lookup dataset.
QVariant RecordValue(TDataSet& dataSet, const QString& fieldName) {
    // Library datasets answer through GetFilterFieldValue, so the field object is not consulted
    // for them; any other dataset goes through FindField, and an unknown name raises a database
    // error.
    if (controls::LibraryDataSet* library = controls::AsLibraryDataSet(&dataSet))
        return library->GetFilterFieldValue(fieldName).Value();
    TField* field = dataSet.FindField(fieldName);
    if (!field) DatabaseError(QStringLiteral("Field '%1' not found").arg(fieldName));
    // A lookup field's value comes from the result field found in its lookup dataset; when no such
    // field is found the value is null, which FieldText turns into the empty string.
    if (field->Lookup()) {
        const TField* result = FindLookupResultField(dataSet, *field, {});
        return result ? result->Value() : QVariant();
    }
    return field->Value();
}

// Dates, times and date-times are day counts; a store may also hand them over as text or Qt values.
bool ToDateTime(const QVariant& value, TDateTime& result) {
    switch (value.typeId()) {
        case QMetaType::QDate: result = QDateToDateTime(value.toDate()); return true;
        case QMetaType::QTime: result = QTimeToDateTime(value.toTime()); return true;
        case QMetaType::QDateTime:
            result = QDateToDateTime(value.toDateTime().date()) + QTimeToDateTime(value.toDateTime().time());
            return true;
        case QMetaType::QString: return TryStrToDateTime(value.toString(), result);
        // Any other type is read as a day count; a value that does not convert to a number fails,
        // and FieldText then falls back to the value's plain text.
        default: {
            bool ok = false;
            result = value.toDouble(&ok);
            return ok;
        }
    }
}

// Builds the text that criteria are compared against: null gives the empty string, temporal values
// are formatted by the field's type, blob text is cut to GetFilterMemoSize characters, and
// booleans become True or False.
QString FieldText(const TField& field, const QVariant& value) {
    if (value.isNull()) return {};
    const TFieldType type = field.DataType();
    TDateTime when = 0;
    // A temporal value that cannot be read as a day count falls through the later branches and
    // ends as value.toString().
    if (IsTemporalType(type) && ToDateTime(value, when))
        return type == ftDate ? DateToStr(when) : type == ftTime ? TimeToStr(when) : DateTimeToStr(when);
    if (IsBlobType(type)) {
        const QString text =
            value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
        return text.left(GetFilterMemoSize());
    }
    if (type == ftBoolean) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Numbers as the user reads and types them, with the locale's decimal separator.
    bool number = false;
    const double fraction = value.toDouble(&number);
    if (IsFractionType(type) && number) return FloatToStr(fraction);
    return value.toString();
}

// A number typed or shown in the user's locale.
bool ReadFraction(const QString& text, double& value) { return TryStrToFloat(text.trimmed(), value); }

// ftDate and ftTime take the date-only and time-only parsers; every other type, ftDateTime
// included, takes the combined one.
bool ReadDateTime(TFieldType type, const QString& text, TDateTime& value) {
    if (type == ftDate) return TryStrToDate(text, value);
    if (type == ftTime) return TryStrToTime(text, value);
    return TryStrToDateTime(text, value);
}

// Equal values of the field's type; nothing but identical texts for string fields.
bool SameValue(TFieldType type, const QString& text, const QString& term, const QString& nullWord) {
    // Identical texts match for any type; a blank text never equals a non-blank term, and the null
    // word never matches here, because the caller tests it against an empty field first. String
    // fields reach the final false, so only identical text matches them.
    if (text == term) return true;
    if (text.trimmed().isEmpty() != term.trimmed().isEmpty()) return false;
    if (term.compare(nullWord, Qt::CaseInsensitive) == 0) return false;
    // Only the term is trimmed: text "42" and term " 42 " both parse to 42 and match, while "4x"
    // fails to parse and never matches.
    if (IsWholeNumberType(type)) {
        bool a = false, b = false;
        return text.toLongLong(&a) == term.trimmed().toLongLong(&b) && a && b;
    }
    if (IsFractionType(type)) {
        double a = 0, b = 0;
        // The numbers are compared exactly after locale parsing, so in a locale with a point as
        // decimal separator, "1.50" and "1.5" both read as 1.5 and match.
        return ReadFraction(text, a) && ReadFraction(term, b) && a == b;
    }
    if (IsTemporalType(type)) {
        TDateTime a = 0, b = 0;
        return ReadDateTime(type, text, a) && ReadDateTime(type, term.trimmed(), b) && SameDateTime(a, b);
    }
    return false;
}

}  // namespace

TwwDummyForm::TwwDummyForm(TwwFilterDialog& component) : component_(component) {}

TwwDummyForm::~TwwDummyForm() = default;

// Accept starts true, and the component's handler may reject the record or switch default
// filtering off, either of which skips the criteria. Otherwise every criterion must pass, and the
// first one that fails rejects the record.
void TwwDummyForm::FilterRecord(TDataSet& DataSet, bool& Accept) {
    Accept = true;
    bool defaultFiltering = true;
    component_.DoAcceptFilterRecord(DataSet, Accept, defaultFiltering);
    if (!Accept || !defaultFiltering) return;
    for (const TwwFieldInfo& criterion : component_.FieldInfo) {
        const bool passed = TestCriterion(DataSet, criterion);
        // NonMatching inverts a criterion except a range one. A plain criterion fails when passed
        // is false; an inverted one fails when passed is true.
        const bool inverted = criterion.NonMatching && criterion.MatchType != fdMatchRange;
        if (passed == inverted) {
            Accept = false;
            return;
        }
    }
}

bool TwwDummyForm::TestCriterion(TDataSet& dataSet, const TwwFieldInfo& criterion) {
    const QString fieldName = component_.ResolveFieldName(criterion);
    TField* field = dataSet.FindField(fieldName);
    if (!field) DatabaseError(QStringLiteral("Field '%1' not found").arg(fieldName));
    const TFieldType type = field->DataType();
    // Blobs cannot be tested by end or by range, so those criteria let every record through.
    if (IsBlobType(type) && (criterion.MatchType == fdMatchEnd || criterion.MatchType == fdMatchRange)) return true;
    QString text = FieldText(*field, RecordValue(dataSet, fieldName));
    // Rich text is searched as the words it shows, not its markup: a field marked so, or a blob that is RTF.
    if (IsBlobType(type) && (IsRichTextField(*field, false) || text.startsWith(QLatin1String("{\\rtf"))))
        text = RtfToPlainText(text.toUtf8(), richText_).left(GetFilterMemoSize());
    const bool caseSensitive = criterion.CaseSensitive;
    // Without case, texts are folded as the user means them: the Turkish dotted and dotless i are i.
    const auto cased = [&](const QString& s) { return caseSensitive ? s : rtl::FoldCase(s); };
    // The null word is the operator text that stands for an empty value.
    const QString nullWord = component_.FieldOperators.NullChar();

    // Range criteria use MinValue and MaxValue instead of FilterValue, and receive the field text
    // before any case folding.
    if (criterion.MatchType == fdMatchRange) return TestRange(*field, text, criterion);

    // SplitTerms yields the terms and isOr, which says whether any one term or every term must
    // pass.
    const FilterTerms terms = component_.SplitTerms(criterion.FilterValue);
    const QString fieldText = cased(text);
    for (const QString& rawTerm : terms.terms) {
        const QString term = cased(rawTerm);
        // A term equal to the null word, in any case, passes on an empty field text before the
        // match type is looked at.
        bool pass = term.compare(nullWord, Qt::CaseInsensitive) == 0 && text.isEmpty();
        if (!pass) {
            switch (criterion.MatchType) {
                case fdMatchStart: pass = fieldText.startsWith(term); break;
                case fdMatchAny: pass = fieldText.contains(term); break;
                case fdMatchEnd: pass = fieldText.endsWith(term); break;
                case fdMatchExact:
                    // For a blob, the same length together with containing the term means the
                    // texts are equal; other types are compared by SameValue on the folded texts.
                    pass = IsBlobType(type) ? fieldText.size() == term.size() && fieldText.contains(term)
                                            : SameValue(type, fieldText, term, nullWord);
                    break;
                default: break;
            }
        }
        // Under OR the first passing term decides true; under AND the first failing term decides
        // false.
        if (pass && terms.isOr) return true;
        if (!pass && !terms.isOr) return false;
    }
    // Reached when no term decided: AND returns true and OR returns false, which is also the
    // result for an empty term list.
    return !terms.isOr;
}

bool TwwDummyForm::TestRange(const TField& field, const QString& text, const TwwFieldInfo& criterion) {
    const TFieldType type = field.DataType();
    const QString& min = criterion.MinValue;
    const QString& max = criterion.MaxValue;
    // Without case, both sides are upper-cased rather than folded. The upper bound is padded with
    // UpperRangePadChar to the field size: with max "Sm" and size 5, three pad characters follow
    // "Sm", so a text starting with "Sm" falls under it when the pad character sorts after its
    // letters. An empty bound does not limit.
    if (type == ftString || type == ftWideString) {
        const auto cased = [&](const QString& s) { return criterion.CaseSensitive ? s : s.toUpper(); };
        const QString padded = max.leftJustified(std::max(int(max.size()), field.Size()), component_.UpperRangePadChar);
        return (min.isEmpty() || cased(text) >= cased(min)) && (max.isEmpty() || cased(text) <= cased(padded));
    }
    // For types other than strings, an empty (null) value fails any range.
    if (text.isEmpty()) return false;
    if (IsWholeNumberType(type)) {
        // Unparsable text and bounds read as 0 here, since toLongLong returns 0 on failure.
        const qint64 value = text.toLongLong();
        return (min.isEmpty() || min.trimmed().toLongLong() <= value) &&
               (max.isEmpty() || value <= max.trimmed().toLongLong());
    }
    if (IsFractionType(type)) {
        // A bound that is no number lets no record through.
        double value = 0, low = 0, high = 0;
        // Epsilon widens both ends: with epsilon 0.005 and low 1.00, a value of 0.996 still
        // passes.
        const double epsilon = component_.Rounding.Epsilon;
        if (!ReadFraction(text, value)) return false;
        if (!min.isEmpty() && (!ReadFraction(min, low) || low > value + epsilon)) return false;
        return max.isEmpty() || (ReadFraction(max, high) && value - epsilon <= high);
    }
    if (IsTemporalType(type)) {
        TDateTime value = 0, low = 0, high = 0;
        if (!ReadDateTime(type, text, value)) return false;
        // Unlike fractions, a temporal bound that does not parse is ignored rather than failing
        // the record.
        if (!min.isEmpty() && ReadDateTime(type, min.trimmed(), low) && value < low) return false;
        if (max.isEmpty() || !ReadDateTime(type, max.trimmed(), high)) return true;
        // A date-time range ending at a date alone takes in the whole of that day.
        const bool dateOnly = FormatSettings.DateSeparator == FormatSettings.TimeSeparator
                                  ? high == std::floor(high)
                                  : !max.contains(FormatSettings.TimeSeparator);
        if (type == ftDateTime && dateOnly) return value < high + 1;
        return value <= high;
    }
    // Types in none of these groups, booleans for example, pass any range.
    return true;
}
