// The OnFilter machinery of the library's datasets: the record test, the hourglass, Escape, and field values.
#include "controls/dialogs/WwFilterEvents.h"

#include "controls/dialogs/WwFilterExpression.h"
#include "controls/dialogs/WwLookupFields.h"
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
    const TFieldType type = field->DataType();
    if (type == ftMemo || type == ftBlob || type == ftGraphic) {
        param_.DataType = ftString;
        param_.SetValue(ReadBlobText(dataSet_, record_, *field, memoSize));
    } else if (IsCalculatedOrLookup(*field)) {
        // The lookup's key fields are read from the same record under test.
        const TField* result = FindLookupResultField(
            dataSet_, *field, [this](const QString& name) { return QVariant(FieldValue(name).Value()); });
        if (result) {
            CopyFieldToParam(result, param_);
        } else {
            param_.DataType = ftUnknown;
            param_.SetValue(QVariant());
            param_.DataType = type;
        }
    } else {
        QVariant value;
        bool blank = true;
        if (record_)
            db::desktop::Check(db::desktop::ReadField(dataSet_.Handle(), field->FieldNo() + 1, *record_, value, blank));
        else value = field->Value(), blank = value.isNull();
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

}  // namespace dialogs
