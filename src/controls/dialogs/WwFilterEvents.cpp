// The OnFilter machinery of the library's datasets: the record test, the hourglass, Escape, and field values.
#include "controls/dialogs/WwFilterEvents.h"

#include "controls/dialogs/WwFilterExpression.h"
#include "controls/edit/WwIntl.h"
#include "controls/edit/WwValueChecks.h"
#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScreenService.h"
#include "platform/ui/Dispatch.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// Takes an Escape key press out of the events the application delivers while it looks.
class EscapeCatcher : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        bool escape = false;
        ui::Dispatch(watched, [&] {
            escape = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
            seen = seen || escape;
        });
        return escape;
    }
};

}  // namespace

bool CheckFilterEscape(TDataSet&) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return false;
    EscapeCatcher catcher;
    application->installEventFilter(&catcher);
    QCoreApplication::processEvents();
    application->removeEventFilter(&catcher);
    return catcher.seen;
}

namespace dialogs {

void FilterEvents::SetOptions(TwwOnFilterOptions options, bool hasHandler) {
    const TwwOnFilterOptions old = options_;
    options_ = options;
    if ((old & ofoEnabled) && !(options & ofoEnabled) && dataSet_.Active() && hasHandler)
        dataSet_.UpdateCursorPosAndResync();
}

bool FilterEvents::Install(db::desktop::RecordCallback callback) {
    return SetFilterCallback(callback, dataSet_, handle_);
}

int FilterEvents::Test(const db::Row& record, const std::function<void(bool&)>& handler,
                       const std::function<void()>& escaped) {
    if (destroying || !handler || running_ || !(options_ & ofoEnabled)) return 1;
    bool accept = true;
    record_ = &record;
    running_ = true;
    try {
        handler(accept);
    } catch (...) {
        running_ = false;
        record_ = nullptr;
        throw;
    }
    running_ = false;
    record_ = nullptr;
    if ((options_ & ofoShowHourGlass) && !accept && !hourGlass_) {
        if (rtl::CurrentScreenService().Cursor() != crHourGlass) rtl::CurrentScreenService().SetCursor(crHourGlass);
        hourGlass_ = true;
    }
    if (options_ & ofoCancelOnEscape) {
        calls_ = (calls_ + 1) % 32000;
        // The rows are being read: the rest of this read passes, and the next one reads them unfiltered.
        if (calls_ % 100 == 0 && CheckFilterEscape(dataSet_)) {
            options_ &= ~ofoEnabled;
            if (escaped) escaped();
        }
    }
    return accept ? 1 : 0;
}

// Back to the windows' own cursors rather than a forced arrow, which would hide every edit's I-beam.
void FilterEvents::RestoreCursor() {
    if (!(options_ & ofoShowHourGlass) || !hourGlass_) return;
    if (rtl::CurrentScreenService().Cursor() != crDefault) rtl::CurrentScreenService().SetCursor(crDefault);
    hourGlass_ = false;
}

TParameter& FilterEvents::FieldValue(const QString& fieldName) {
    TField* field = dataSet_.FindField(fieldName);
    if (!field) DatabaseError(QStringLiteral("Field '%1' not found").arg(fieldName));
    const int memoSize = GetFilterMemoSize();
    if (workBuffer_.isEmpty()) workBuffer_ = QByteArray(std::max(memoSize, 4), '\0');
    std::fill_n(workBuffer_.data(), 4, '\0');
    const bool stored = field->FieldNo() >= 0;
    QVariant value;
    bool blank = true;
    if (stored && record_) db::desktop::ReadField(dataSet_.Handle(), field->FieldNo() + 1, *record_, value, blank);
    else if (stored) value = field->Value(), blank = value.isNull();

    const TFieldType type = field->DataType();
    if (type == ftMemo || type == ftBlob || type == ftGraphic) {
        // Blob text is read at most the work buffer's size.
        const QByteArray bytes =
            value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
        param_.DataType = ftString;
        param_.SetValue(QString::fromUtf8(bytes.left(memoSize)));
    } else if (IsCalculatedOrLookup(*field)) {
        const QVariant result = LookupValue(*field);
        param_.DataType = type;
        param_.SetValue(result);
    } else {
        // The store's values already have the field's type: taken as they are, the type set after, since
        // converting each one again cost most of a filter's time.
        param_.DataType = ftUnknown;
        if (blank) param_.SetValue(QVariant());
        else if (type == ftString || type == ftWideString) param_.SetValue(value.toString().left(255));
        else param_.SetValue(value);
        param_.DataType = type == ftAutoInc ? ftInteger : type == ftBCD ? ftCurrency : type;
    }
    param_.Name = field->FieldName();
    return param_;
}

// A lookup field's result for the record under test; calculated fields have no value until it is current.
QVariant FilterEvents::LookupValue(const TField& field) {
    if (!field.Lookup() || !field.LookupDataSet || !field.LookupDataSet->Active()) return {};
    QVariantList keys;
    for (const QString& name : field.KeyFields.split(u';', Qt::SkipEmptyParts))
        keys << FieldValue(name.trimmed()).Value();
    if (keys.isEmpty()) return {};
    return field.LookupDataSet->Lookup(field.LookupKeyFields, keys.size() == 1 ? keys.first() : QVariant(keys),
                                       field.LookupResultField);
}

}  // namespace dialogs
