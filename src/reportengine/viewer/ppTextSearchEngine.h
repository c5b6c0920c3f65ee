// The text search engines: they search the text and rich-text draw commands of a report's pages one page at a
// time through an off-screen screen device of their own, keep the occurrences found per page, step through them
// and have the highlighters mark them on the page the viewer shows. The engine registry finds engines by their
// description.
#pragma once

#include "reportengine/core/ppComm.h"

#include <QString>
#include <memory>
#include <vector>

class QImage;
class TCanvas;
class TppDrawCommand;
class TppDrawText;
class TppPage;
class TppPublisher;
class TppRichEdit;
class TppScreenDevice;
class TppTextSearchDrawCommandHighlighter;
class TppTextSearchOccurrence;
class TppTextSearchPageList;
class TppTextSearchSettings;
class TppViewer;

using TppTextSearchOccurrenceList = std::vector<TppTextSearchOccurrence*>;

class TppTextSearchCustomEngine : public TppCommunicator {
    REPORTENGINE_CLASS(TppTextSearchCustomEngine)
public:
    explicit TppTextSearchCustomEngine(reportengine::EngineComponent* owner = nullptr);

    void Notify(TppCommunicator* communicator, int operation) override;
    void EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) override;

    virtual int GetCurrentPageNo() const;
    virtual int GetFoundCount() const;
    // Draws a command again that its highlighter recoloured in place.
    virtual void AfterHighlight(TppTextSearchDrawCommandHighlighter* highlighter, TppDrawCommand* drawCommand,
                                TppDrawCommand* highlightCommand);
    virtual void BeforeHighlight(TppTextSearchDrawCommandHighlighter* highlighter, TppTextSearchOccurrence* occurrence,
                                 TppDrawCommand* drawCommand) {}
    virtual void BeforeDrawHighlight(TppDrawCommand* highlightCommand) {}
    virtual void PageCached(TppPage* page) {}
    virtual QString GetDescription() const = 0;
    virtual bool FirstOccurrence();
    virtual bool LastOccurrence();
    virtual bool NextOccurrence();
    virtual bool PriorOccurrence();
    virtual bool GotoPageOccurrence(int pageNo);
    virtual void ClearHighlights();
    virtual void HighlightCurrentDrawCommand(TppPage* page);
    virtual void Reset();
    virtual int ResetSearchIndex(int overallIndex);
    virtual bool Search(const QString& text);
    virtual bool SearchPage(TppPage* page, const QString& text);

    void SetViewer(TppViewer* viewer);
    TppViewer* Viewer() const { return viewer_; }
    TppTextSearchSettings* TextSearchSettings() const { return settings_; }
    void SetTextSearchSettings(TppTextSearchSettings* settings);
    // Searches the pages after the one on display; answers the last page with occurrences that the walk met
    // (with stopAtFirst the first), 0 for none, the page on display when cancelled.
    int NavigateForward(const QString& text, bool stopAtFirst);
    void CancelSearch();
    // Takes the canvas and zoom of the screen device in use.
    void AssignCanvasScale();
    TppDrawCommand* CreateHighlightDrawCommand(TppDrawCommand* drawCommand, TppTextSearchOccurrence* occurrence);
    int StartingPageNo() const { return startingPageNo_; }
    void SetStartingPageNo(int pageNo) { startingPageNo_ = pageNo; }
    bool AllPagesSearched() const { return allPagesSearched_; }
    int HighestPageSearched() const { return highestPageSearched_; }

    bool Cancelled() const { return cancelled_; }
    TppScreenDevice& OffScreenDevice() const { return *offScreenDevice_; }
    TppTextSearchPageList& PageList() const { return *pageList_; }
    TppTextSearchOccurrence* CurrentOccurrence() const { return currentOccurrence_; }
    const std::vector<TppDrawCommand*>& Highlights() const { return highlights_; }
    const QString& SearchText() const { return searchText_; }
    TCanvas* Canvas() const { return canvas_; }
    double HorizontalScale() const { return horizontalScale_; }
    double VerticalScale() const { return verticalScale_; }
    bool CaseSensitive() const;
    bool WholeWord() const;
    bool ShowAll() const;

protected:
    ~TppTextSearchCustomEngine() override;
    void Dismantle() override;

    // The plain-text and rich-text steps the engine kinds supply.
    virtual void BuildSearchOccurrenceList(TppDrawCommand* drawCommand, int index, TppTextSearchOccurrenceList& list,
                                           const QString& text) = 0;
    virtual void BeforeMoveBack() {}
    virtual void BeforeMoveForward() {}
    // The screen device that shows the page: the viewer's, else the off-screen one.
    TppScreenDevice* DisplayDevice() const;
    void ProgressEvent();
    static void ProcessMessages();

    TppTextSearchPageList* pageList_;

private:
    // A search step runs with the off-screen device connected to the publisher in place of the viewer's.
    void EnterSearchStep();
    void LeaveSearchStep();
    void ApplyDeviceSwitch();
    // The page from the off-screen device, or none when it did not arrive.
    TppPage* RequestPage(int pageNo);
    int SearchCachedPages();
    int SearchRequestedPages();
    void CreateEntirePageHighlights(TppPage* page);
    void CreateSingleHighlight(TppPage* page);
    void ForgetViewer();

    bool cancelled_ = false;
    bool allPagesSearched_ = false;
    TppViewer* viewer_ = nullptr;
    TppCommunicator* viewerNotifier_ = nullptr;
    TppScreenDevice* offScreenDevice_;
    TppPublisher* publisher_ = nullptr;
    int deviceSwitch_ = 1;
    std::vector<TppDrawCommand*> highlights_;
    int startingPageNo_ = 1;
    TppPage* currentPage_ = nullptr;
    int highestPageSearched_ = 0;
    QString searchText_;
    TppTextSearchSettings* settings_ = nullptr;
    TCanvas* canvas_ = nullptr;
    double horizontalScale_ = 1.0;
    double verticalScale_ = 1.0;
    int pageToShow_ = -1;
    TppTextSearchOccurrence* currentOccurrence_ = nullptr;
    bool dismantling_ = false;
    // Rich text recoloured in place is drawn again once the page's highlights are made.
    bool redrawPage_ = false;
    // What the search measures on: an image at the screen's resolution.
    std::unique_ptr<QImage> measuringImage_;
    std::unique_ptr<TCanvas> measuringCanvas_;
};

// "Standard Search": the text draw commands, line by line.
class TppTextSearchEngine : public TppTextSearchCustomEngine {
    REPORTENGINE_CLASS(TppTextSearchEngine)
public:
    explicit TppTextSearchEngine(reportengine::EngineComponent* owner = nullptr);
    static QString Description() { return QStringLiteral("Standard Search"); }
    QString GetDescription() const override { return Description(); }

    virtual void BeforeSingleHighlight(TppDrawCommand* drawCommand, TppTextSearchOccurrence* occurrence) {}
    virtual void BuildLineOccurrences(TppDrawText* drawText, int index, QString lineText, const QString& text,
                                      int lineNo, TppTextSearchOccurrenceList& list);

protected:
    ~TppTextSearchEngine() override = default;
    void BuildSearchOccurrenceList(TppDrawCommand* drawCommand, int index, TppTextSearchOccurrenceList& list,
                                   const QString& text) override;

private:
    int lineHeight_ = 0;
};

// "Full Search": the text draw commands and the rich text ones, through a hidden rich edit.
class TppTextSearchRichTextEngine : public TppTextSearchEngine {
    REPORTENGINE_CLASS(TppTextSearchRichTextEngine)
public:
    explicit TppTextSearchRichTextEngine(reportengine::EngineComponent* owner = nullptr);
    static QString Description() { return QStringLiteral("Full Search"); }
    QString GetDescription() const override { return Description(); }
    void ClearHighlights() override;
    // Spreads several occurrences of one rich text over its height, so that they keep their order.
    virtual void SpreadOccurrences(TppTextSearchOccurrenceList& list, int top, int height);

protected:
    ~TppTextSearchRichTextEngine() override;
    void BeforeMoveBack() override;
    void BeforeMoveForward() override;
    void BuildSearchOccurrenceList(TppDrawCommand* drawCommand, int index, TppTextSearchOccurrenceList& list,
                                   const QString& text) override;

private:
    void EraseCurrentOccurrence();
    void EraseOccurrence(TppPage& page, TppTextSearchOccurrence& occurrence);

    std::unique_ptr<TppRichEdit> richEdit_;
};

// An engine class as the registry knows it: its metadata and its description.
struct TppTextSearchEngineClass {
    const reportengine::EngineClass* Class;
    QString (*GetDescription)();
    TppTextSearchCustomEngine* Create() const;
    template <class Engine>
    static const TppTextSearchEngineClass& Of() {
        static const TppTextSearchEngineClass engineClass{&Engine::StaticClass(), &Engine::Description};
        return engineClass;
    }
};

class TppTextSearchEngineRegistry {
public:
    TppTextSearchEngineRegistry() = delete;
    static void Register(const TppTextSearchEngineClass* engineClass);
    static void UnRegister(const TppTextSearchEngineClass* engineClass);
    // Compared exactly; the last listed of several wins; none when no class has that description.
    static const TppTextSearchEngineClass* FindEngineClass(const QString& description);
};
