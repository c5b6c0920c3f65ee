// The value types of the pipelines' QVariant convention and their conversions to double.
#include "reportengine/core/ppDBValues.h"

namespace {

// Registered before any value is made, so that toDouble and comparisons see the numbers behind the types.
struct PipelineValueConverters {
    PipelineValueConverters() {
        QMetaType::registerConverter<reportengine::DateValue, double>(
            [](const reportengine::DateValue& value) { return value.dateTime; });
        QMetaType::registerConverter<reportengine::CurrencyValue, double>(
            [](const reportengine::CurrencyValue& value) { return value.amount; });
    }
};

const PipelineValueConverters& ValueConverters() {
    static const PipelineValueConverters converters;
    return converters;
}

const PipelineValueConverters& pipelineValueConverters = ValueConverters();

}  // namespace

namespace reportengine {

QVariant DateVariant(double dateTime) {
    ValueConverters();
    return QVariant::fromValue(DateValue{dateTime});
}

QVariant CurrencyVariant(double amount) {
    ValueConverters();
    return QVariant::fromValue(CurrencyValue{amount});
}

bool VarIsDate(const QVariant& value) { return value.metaType() == QMetaType::fromType<DateValue>(); }

bool VarIsCurrency(const QVariant& value) { return value.metaType() == QMetaType::fromType<CurrencyValue>(); }

}  // namespace reportengine
