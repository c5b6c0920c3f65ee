// TppDisplayFormat: field values as printed text by data type and display format, and the ready-made display
// formats offered per data type. The engine reaches it only through the registered class.
#pragma once

#include "platform/rtl/ServiceSlot.h"
#include "reportengine/core/ppTypes.h"

#include <QString>
#include <QVariant>
#include <unordered_map>

class TStrings;

class TppDisplayFormat {
public:
    virtual ~TppDisplayFormat() = default;
    // The value's text; empty for a Null value. A value that cannot be read as its data type requires lets the
    // conversion error pass.
    virtual QString Format(const QString& displayFormat, TppDataType dataType, const QVariant& value) const;
    // Clears the list and fills it with "sample" + character 1 + "format" entries; nothing without a list.
    virtual void GetDisplayFormats(TppDataType dataType, TStrings* list) const;
};

namespace reportengine {

// The registered display-format class; TppDisplayFormat unless a replacement with the same operations is
// installed.
rtl::ServiceSlot<TppDisplayFormat>& DisplayFormatSlot();
inline TppDisplayFormat& CurrentDisplayFormat() { return DisplayFormatSlot().Current(); }

}  // namespace reportengine

// The registered class's Format.
QString FormatDisplayValue(const QString& displayFormat, TppDataType dataType, const QVariant& value);
// The registered class's GetDisplayFormats: the display formats offered for the data type.
void CallRegisteredHandler(TppDataType dataType, TStrings* list);

// The texts a data-aware component makes of date and time values through the display-format class, kept by value:
// a list prints the same few dates and times line after line. Its owner clears it when a run starts, so that
// changed format settings show in the next run; a replacement display-format class is always asked.
class TppDateTexts {
public:
    QString Format(const QString& displayFormat, TppDataType dataType, const QVariant& value);
    void Clear() { texts_.clear(); }

private:
    // Enough for every time of day to the minute and a year of dates; past it the texts start again.
    static constexpr size_t kMostTexts = 2048;
    QString format_;
    TppDataType type_ = dtNotKnown;
    std::unordered_map<quint64, QString> texts_;
};
