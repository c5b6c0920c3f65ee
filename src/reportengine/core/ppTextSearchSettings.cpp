// The text search settings and the guard of their embedded communicator.
#include "reportengine/core/ppTextSearchSettings.h"

#include "reportengine/core/ppComm.h"
#include "reportengine/core/ppTypes.h"
#include "reportengine/core/ppTypesTexts.h"

using reportengine::EngineClass;

namespace {

// The engine text offered in the search box.
constexpr int kFindTextEngineText = 1069;

const reportengine::ClassRegistration<TppTextSearchSettings> textSearchSettingsRegistration;

}  // namespace

// The description is built once, on the first call; the EngineClass is a function-local static, so
// the reference returned stays valid to program end.
const EngineClass& TppTextSearchSettings::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        using Settings = TppTextSearchSettings;
        static EngineClass info(QStringLiteral("TppTextSearchSettings"), &EnginePersistent::StaticClass());
        // DefaultString and Enabled declare no default, so they are always written.
        reportengine::ClassBuilder<Settings>(info)
            .Creatable()
            .Property(QStringLiteral("CaseSensitive"), &Settings::CaseSensitive, &Settings::SetCaseSensitive)
            .Default(0)
            .Property(QStringLiteral("DefaultString"), &Settings::DefaultString, &Settings::SetDefaultString)
            .Property(QStringLiteral("Enabled"), &Settings::Enabled, &Settings::SetEnabled)
            .Property(QStringLiteral("ShowAll"), &Settings::ShowAll, &Settings::SetShowAll)
            .Default(0)
            .Property(QStringLiteral("SearchFromCurrentPage"), &Settings::SearchFromCurrentPage,
                      &Settings::SetSearchFromCurrentPage)
            .Default(0)
            .Property(QStringLiteral("Visible"), &Settings::Visible, &Settings::SetVisible)
            .Default(0)
            .Property(QStringLiteral("WholeWord"), &Settings::WholeWord, &Settings::SetWholeWord)
            .Default(0);
        return info;
    }();
    return cls;
}

// The default search text is engine text kFindTextEngineText. The ownerless communicator is linked
// to itself and its OnNotify forwards to WalkieTalkieNotifyEvent, which turns an outside attempt
// to free it into an ESearchError.
TppTextSearchSettings::TppTextSearchSettings()
    : defaultString_(EngineText(kFindTextEngineText)), walkieTalkie_(new TppCommunicator(nullptr)) {
    walkieTalkie_->LinkNotify(walkieTalkie_);
    walkieTalkie_->OnNotify = [this](TppCommunicator* sender, TppCommunicator*, int operation) {
        WalkieTalkieNotifyEvent(sender, operation);
    };
}

TppTextSearchSettings::~TppTextSearchSettings() {
    // Cleared before Free: otherwise the destroying notification would reach
    // WalkieTalkieNotifyEvent, which throws and keeps the communicator alive, through a lambda
    // holding settings already being destroyed.
    walkieTalkie_->OnNotify = nullptr;
    walkieTalkie_->Free();
}

void TppTextSearchSettings::WalkieTalkieNotifyEvent(TppCommunicator* walkieTalkie, int operation) {
    // Every notification other than destroying is ignored.
    if (operation != reportengine::kNotifyDestroying) return;
    // The freeing stops here, so the communicator is left whole for the search parts linked to it.
    walkieTalkie->ExcludeState(reportengine::csDestroying);
    throw ESearchError(
        QStringLiteral("TppTextSearchSettings.WalkieTalkieNotifyEvent: Don't free the embedded walkie talkie!"));
}

void TppTextSearchSettings::Assign(reportengine::EnginePersistent* source) {
    // A null source or one of another class fails the cast and goes to the base class.
    auto* other = dynamic_cast<TppTextSearchSettings*>(source);
    if (!other) {
        EnginePersistent::Assign(source);
        return;
    }
    // Fields are copied directly, not through the setters, so Visible comes across as the source
    // holds it even when the source is disabled; the communicator stays each object's own.
    caseSensitive_ = other->caseSensitive_;
    enabled_ = other->enabled_;
    defaultString_ = other->defaultString_;
    showAll_ = other->showAll_;
    searchWhenPreview_ = other->searchWhenPreview_;
    searchFromCurrentPage_ = other->searchFromCurrentPage_;
    visible_ = other->visible_;
    wholeWord_ = other->wholeWord_;
}

void TppTextSearchSettings::SetSearchWhenPreview(bool value) {
    searchWhenPreview_ = value;
    // False leaves Visible as it is; true sets the field past SetVisible's check on Enabled.
    if (value) visible_ = true;
}
