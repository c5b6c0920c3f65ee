// TwwIncrementalSearch: an edit that moves its dataset to the first record matching what has been typed so far, a
// short moment after each key, on the current index field or a chosen field; it can complete the typed text
// with the rest of the found value.
#pragma once

#include "controls/edit/WwFrame.h"
#include "controls/grid/Wwdblook.h"
#include "platform/db/DataLink.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Timer.h"

#include <functional>

class TDataSet;
class TDataSource;
class TwwController;
class TwwIncrementalSearch;

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum TwwSearchCaseSensitivity { wwcsAutoDetect, wwcsCaseSensitive, wwcsCaseInsensitive };

using TwwAfterSearchEvent = std::function<void(TwwIncrementalSearch& Sender, bool MatchFound)>;

class TwwIncrementalSearch : public TEdit {
public:
    explicit TwwIncrementalSearch(QWidget* parent);
    ~TwwIncrementalSearch() override;

    TDataSource* DataSource() const { return dataLink_.DataSource(); }
    void SetDataSource(TDataSource* source) { dataLink_.SetDataSource(source); }
    // Empty: the current index's first field, else the dataset's first field.
    QString SearchField;
    bool ShowMatchText = false;
    // Typed letters are turned to this case.
    TEditCharCase CharCase = ecNormal;
    // Milliseconds between the last key and the search; 0: 100 for a local desktop table, else 200.
    int SearchDelay = 0;
    TwwSearchCaseSensitivity CaseSensitivity = wwcsAutoDetect;
    QString PictureMask;
    bool PictureMaskAutoFill = true;
    // Takes the mask from the dataset's PictureMasks line of the search field.
    bool PictureMaskFromField = false;
    TwwAfterSearchEvent OnAfterSearch;
    // Replaces the built-in search.
    TwwPerformSearchEvent OnPerformCustomSearch;

    // The drawn border; a controller's frame is copied in when it is set.
    TwwEditFrame& Frame() { return frame_; }
    TwwController* Controller() const { return controller_; }
    void SetController(TwwController* controller);
    bool DisableThemes = false;

    // Empties the text and forgets the text searched last.
    void Clear();
    void SetSearchField(const QString& fieldName) { SearchField = fieldName; }
    // The field whose picture mask applies to typed keys.
    QString GetSearchFieldName() const;
    // Searches for the text now.
    void DoSearch();
    virtual void DoPerformCustomSearch(const QString& searchField, const QString& searchValue, bool performLookup,
                                       bool& found);
    // The search timer's handler: searches a text not searched yet (a window closing calls it too).
    void SearchTimerExpired();
    const TTimer& SearchTimer() const { return timer_; }

    void KeyUp(Word& key, TShiftState shift) override;
    void KeyPress(QChar& key) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TDataSet* DataSet() const { return dataLink_.DataSet(); }

    TDataLink dataLink_;
    static constexpr int kBaseInterval = 200;
    TTimer timer_{nullptr};
    QString lastSearched_;
    TwwEditFrame frame_{this};
    TwwController* controller_ = nullptr;
};
