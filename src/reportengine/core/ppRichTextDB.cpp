// TppDBRichText: RTF from a pipeline field, or from OnGetRichText or a listener of engine event 53.
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppEventIds.h"
#include "reportengine/core/ppRTTI.h"
#include "reportengine/core/ppRichText.h"
#include "reportengine/core/ppTypesTexts.h"

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Registers TppDBRichText with the engine when the program starts.
const reportengine::ClassRegistration<TppDBRichText> dbRichTextClassRegistration;

// Engine text used as the content when reading the field throws.
constexpr qint32 kTextFieldUnreadable = 414;

}  // namespace

const EngineClass& TppDBRichText::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppDBRichText"), &TppCustomRichText::StaticClass());
        // Creatable; AutoDisplay and ParentDataPipeline carry a default of 1, and OnGetRichText is
        // published as a member.
        reportengine::ClassBuilder<TppDBRichText>(info)
            .Creatable()
            .Property(QStringLiteral("AutoDisplay"), &TppDBRichText::AutoDisplay, &TppDBRichText::SetAutoDisplay)
            .Default(1)
            .Property(QStringLiteral("DataField"), &TppDBRichText::DataField, &TppDBRichText::SetDataField)
            .Property(QStringLiteral("DataPipeline"), &TppDBRichText::DataPipeline, &TppDBRichText::SetDataPipeline)
            .Property(QStringLiteral("ParentDataPipeline"), &TppDBRichText::ParentDataPipeline,
                      &TppDBRichText::SetParentDataPipeline)
            .Default(1)
            .Member(QStringLiteral("OnGetRichText"), &TppDBRichText::OnGetRichText);
        return info;
    }();
    return cls;
}

TppDBRichText::TppDBRichText(EngineComponent* owner) : TppCustomRichText(owner) {}

TppDBRichText::~TppDBRichText() = default;

const QByteArray& TppDBRichText::GetRichTextStream() {
    QString text;
    // An assigned handler wins outright: its text, even an empty one, becomes the content, and
    // neither listeners nor the field are asked.
    if (OnGetRichText) {
        OnGetRichText(this, text);
        SetRichText(text);
        return RTFStream();
    }
    TraParamList params;
    params.AddParam(QStringLiteral("Text"), reportengine::DataCode::String, nullptr, QString(), false, true);
    // Binds parameter 0 to the local text so that a listener of the event can write into it.
    params.SetParamPointer(0, text);
    BroadcastEvent(this, reportengine::kEventGetText, &params);
    // Only a non-empty answer from a listener is taken; otherwise the content comes from the field
    // through LoadContent.
    if (!text.isEmpty()) SetRichText(text);
    else LoadContent();
    return RTFStream();
}

void TppDBRichText::LoadContent() {
    // With AutoDisplay off the content is left as it is.
    if (!autoDisplay_) return;
    // Without data the content is emptied, so that no record prints another's text.
    if (!IsDataAvailable()) {
        SetRichText(QString());
        return;
    }
    try {
        SetRichText(DataPipeline()->GetFieldAsString(DataField()));
    } catch (const std::exception&) {
        // Any std::exception from the pipeline turns into engine text 414 as the content, so
        // printing goes on.
        SetRichText(EngineText(kTextFieldUnreadable));
    }
}

void TppDBRichText::SetDataField(const QString& value) {
    TppCustomRichText::SetDataField(value);
    // A new field is loaded at once, subject to AutoDisplay and to data being available.
    LoadContent();
}

void TppDBRichText::SetAutoDisplay(bool value) {
    if (value == autoDisplay_) return;
    autoDisplay_ = value;
    if (value) {
        LoadContent();
        return;
    }
    // Switching off empties both the stored stream and the edit.
    RTFStream().clear();
    RichEdit().Clear();
}
