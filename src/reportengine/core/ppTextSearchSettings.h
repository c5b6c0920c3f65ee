// TppTextSearchSettings: how the preview's text search starts, with the communicator that search parts link to.
#pragma once

#include "reportengine/core/EngineComponent.h"

#include <QString>

class TppCommunicator;

class TppTextSearchSettings : public reportengine::EnginePersistent {
    REPORTENGINE_CLASS(TppTextSearchSettings)
public:
    TppTextSearchSettings();

    // Copies every setting from other text search settings; any other source raises the assignment error.
    void Assign(reportengine::EnginePersistent* source) override;
    // The engine's language changed; the settings hold no text that follows it.
    void LanguageChanged() {}

    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool value) { caseSensitive_ = value; }
    const QString& DefaultString() const { return defaultString_; }
    void SetDefaultString(const QString& value) { defaultString_ = value; }
    bool Enabled() const { return enabled_; }
    // Leaves Visible as it is.
    void SetEnabled(bool value) { enabled_ = value; }
    bool SearchFromCurrentPage() const { return searchFromCurrentPage_; }
    void SetSearchFromCurrentPage(bool value) { searchFromCurrentPage_ = value; }
    bool SearchWhenPreview() const { return searchWhenPreview_; }
    // True also shows the search panel, enabled or not.
    void SetSearchWhenPreview(bool value);
    bool ShowAll() const { return showAll_; }
    void SetShowAll(bool value) { showAll_ = value; }
    bool Visible() const { return visible_; }
    // Only while Enabled can the panel be shown.
    void SetVisible(bool value) { visible_ = value && enabled_; }
    bool WholeWord() const { return wholeWord_; }
    void SetWholeWord(bool value) { wholeWord_ = value; }

    // Owned by the settings: freeing it from outside raises ESearchError and leaves it in place.
    TppCommunicator* WalkieTalkie() const { return walkieTalkie_; }

protected:
    ~TppTextSearchSettings() override;

private:
    void WalkieTalkieNotifyEvent(TppCommunicator* walkieTalkie, int operation);

    bool caseSensitive_ = false;
    QString defaultString_;
    bool enabled_ = true;
    bool searchFromCurrentPage_ = false;
    bool searchWhenPreview_ = false;
    bool showAll_ = false;
    bool visible_ = false;
    bool wholeWord_ = false;
    TppCommunicator* walkieTalkie_ = nullptr;
};
