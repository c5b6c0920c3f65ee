// TppOutlineViewer: the report's outline as a tree beside the page viewer; a click on an entry shows its page.
#pragma once

#include "reportengine/core/ppComm.h"
#include "reportengine/core/ppEventIds.h"

#include <QPointer>
#include <QTreeWidget>

class QMenu;
class TppOutlineDrawCommand;
class TppOutlineNode;
class TppPage;
class TppViewer;

class TppOutlineViewer : public QTreeWidget {
public:
    explicit TppOutlineViewer(QWidget* parent = nullptr);
    ~TppOutlineViewer() override;

    TppViewer* Viewer() const;
    void SetViewer(TppViewer* viewer);

    bool GetVisible() const { return !isHidden(); }
    // Shows or hides the tree and broadcasts the visibility (event 101, "Visible"); ignored while updating.
    void SetVisible(bool value);
    void ToggleVisible() { SetVisible(!GetVisible()); }
    void Expand() { expandAll(); }
    // Collapses the top-level entries and everything below them.
    void Collapse();
    void Clear();
    void LoadFromDrawCommand(const TppOutlineDrawCommand& command);
    // Follows the page on display: its selection, the tree the page carries and the outline's completion.
    void SyncToPage(const TppPage& page);
    // Unless an entry is selected, the first entry pointing at the page becomes the top item.
    void ScrollToPage(int pageNo);
    void AttachPopupMenu();
    void LanguageChanged();
    bool IsUpdating() const { return updating_ > 0; }
    void SetUpdating(bool value) { updating_ = std::max(0, updating_ + (value ? 1 : -1)); }

    TppCommunicator& Notifier() const { return *notifier_; }
    bool Complete() const { return complete_; }
    int NodeCount() const { return nodeCount_; }
    QMenu* PopupMenu() const { return popupMenu_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void AddNodes(const TppOutlineNode& node, QTreeWidgetItem* parent);
    void ShowPageOf(QTreeWidgetItem* item);
    void RemoveMoreEntry();
    void SetHotTracking(bool value);
    void UpdatePopupMenu();
    void ShowPopupMenu(const QPoint& at, QWidget* over);

    QPointer<TppViewer> viewer_;
    reportengine::EnginePtr<TppCommunicator> notifier_;
    bool complete_ = false;
    int nodeCount_ = 0;
    QMenu* popupMenu_ = nullptr;
    int updating_ = 0;
};
