// The outline's tree view: loading a page's outline, following the page on display, its popup menu and the
// visibility event.
#include "reportengine/viewer/ppOutlineViewer.h"

#include "platform/ui/Dispatch.h"
#include "reportengine/core/ppDrwCmdOutline.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/viewer/ppViewr.h"

#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>

namespace {

// Column 0 of each entry keeps, under this role, the page its outline node refers to.
constexpr int kPageReferenceRole = Qt::UserRole;

// A null item reads 0, and so does an entry with no stored page, such as the blank and text rows
// LoadFromDrawCommand appends. ShowPageOf ignores both.
int PageReferenceOf(const QTreeWidgetItem* item) { return item ? item->data(0, kPageReferenceRole).toInt() : 0; }

void CollapseBranch(QTreeWidgetItem& item) {
    // Depth first: the entry and every entry below it.
    item.setExpanded(false);
    for (int i = 0; i < item.childCount(); ++i) CollapseBranch(*item.child(i));
}

}  // namespace

// The notifier is owned through EnginePtr and carries the visibility broadcast of SetVisible. No
// context menu is offered until AttachPopupMenu switches the policy to custom.
TppOutlineViewer::TppOutlineViewer(QWidget* parent) : QTreeWidget(parent), notifier_(new TppCommunicator(nullptr)) {
    header()->hide();
    setRootIsDecorated(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    SetHotTracking(true);
    // Keyboard or programmatic changes of the current entry also go to their page; the rebuilding
    // code silences this with QSignalBlocker.
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { ui::Dispatch(this, [&] { ShowPageOf(item); }); });
}

TppOutlineViewer::~TppOutlineViewer() = default;

TppViewer* TppOutlineViewer::Viewer() const { return viewer_; }

void TppOutlineViewer::SetViewer(TppViewer* viewer) {
    // The old viewer gets its default context menu back only when a popup menu had claimed it. The
    // new viewer is hooked by the next AttachPopupMenu.
    if (viewer_ && popupMenu_) viewer_->setContextMenuPolicy(Qt::DefaultContextMenu);
    viewer_ = viewer;
}

void TppOutlineViewer::SetHotTracking(bool value) {
    setMouseTracking(value);
    setAttribute(Qt::WA_Hover, value);
}

void TppOutlineViewer::ShowPageOf(QTreeWidgetItem* item) {
    const int pageNo = PageReferenceOf(item);
    // Only positive page numbers move the viewer. viewer_ is a QPointer, so it reads null once the
    // viewer is destroyed.
    if (pageNo > 0 && viewer_) viewer_->GotoPage(pageNo);
}

void TppOutlineViewer::mousePressEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] {
        // Other buttons are swallowed: the base handler never sees them, so they neither select
        // nor change pages.
        if (event->button() != Qt::LeftButton) return;
        QTreeWidget::mousePressEvent(event);
        // The base handler may already have gone to the page through currentItemChanged. This call
        // covers a click on the entry that was already current, which emits no change.
        ShowPageOf(itemAt(event->position().toPoint()));
    });
}

void TppOutlineViewer::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click neither expands nor collapses an entry.
    ui::Dispatch(this, [&] { event->accept(); });
}

// ---- contents

void TppOutlineViewer::AddNodes(const TppOutlineNode& node, QTreeWidgetItem* parent) {
    // When parent is null, the given node's children become top-level entries, so the root node
    // itself is never shown.
    for (int i = 0; i < node.ChildNodeCount(); ++i) {
        const TppOutlineNode& child = *node.ChildNodes(i);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, child.Caption());
        item->setData(0, kPageReferenceRole, child.PageReference());
        AddNodes(child, item);
    }
}

void TppOutlineViewer::LoadFromDrawCommand(const TppOutlineDrawCommand& command) {
    // The blocker keeps clear() and the rebuild from firing currentItemChanged and jumping pages.
    const QSignalBlocker quiet(this);
    clear();
    complete_ = command.Completed;
    if (command.RootNode()) AddNodes(*command.RootNode(), nullptr);
    expandAll();
    nodeCount_ = command.RootNode() ? command.RootNode()->AbsoluteChildNodeCount() : 0;
    // While the outline is not complete, a blank entry and a text entry are appended;
    // RemoveMoreEntry deletes exactly these two.
    if (nodeCount_ > 0 && !complete_) {
        new QTreeWidgetItem(this);
        (new QTreeWidgetItem(this))->setText(0, EngineText(1045));
    }
    // A complete outline of a single node turns hot tracking off.
    if (nodeCount_ == 1 && complete_) SetHotTracking(false);
}

void TppOutlineViewer::RemoveMoreEntry() {
    const int count = topLevelItemCount();
    // Acts only when the last entry carries text 1045; it then deletes that entry and the blank
    // one before it. Deleting the last first keeps count - 2 pointing at the blank.
    if (count < 2 || topLevelItem(count - 1)->text(0) != EngineText(1045)) return;
    delete topLevelItem(count - 1);
    delete topLevelItem(count - 2);
}

void TppOutlineViewer::SyncToPage(const TppPage& page) {
    const QSignalBlocker quiet(this);
    // A selection pointing at a page other than the one shown is dropped, under the blocker so the
    // drop does not itself change pages.
    if (QTreeWidgetItem* selected = currentItem(); selected && PageReferenceOf(selected) != page.AbsolutePageNo) {
        selected->setSelected(false);
        setCurrentItem(nullptr);
    }
    auto* command =
        static_cast<TppOutlineDrawCommand*>(page.FindDrawCommandOfClass(TppOutlineDrawCommand::StaticClass()));
    if (!command) return;
    complete_ = command->Completed;
    // With 5 nodes loaded and a page carrying 8, the tree is rebuilt. With 5 it is kept, and once
    // the command is complete the trailing pair goes.
    if (command->RootNode() && command->RootNode()->AbsoluteChildNodeCount() > nodeCount_) {
        LoadFromDrawCommand(*command);
    } else if (complete_) {
        QTreeWidgetItem* first = topLevelItem(0);
        // Hot tracking is switched off when the tree is empty or its first entry refers to page
        // -1.
        if (!first || PageReferenceOf(first) == -1) SetHotTracking(false);
        RemoveMoreEntry();
    }
}

void TppOutlineViewer::ScrollToPage(int pageNo) {
    if (currentItem()) return;
    // Pre-order walk; the first match wins even when later entries refer to the same page.
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if (PageReferenceOf(*it) == pageNo) {
            scrollToItem(*it, QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void TppOutlineViewer::Collapse() {
    QTreeWidgetItem* first = topLevelItem(0);
    if (!first) return;
    // A single captioned entry at the top (the report's) stays open over what it holds.
    const bool captionedSibling = topLevelItemCount() > 1 && !topLevelItem(1)->text(0).isEmpty();
    QList<QTreeWidgetItem*> collapsing;
    // With top entries "Report", "" and the appended text row, the second is blank, so only the
    // children of "Report" collapse. With "A" and "B", both collapse entirely.
    if (captionedSibling) {
        for (int i = 0; i < topLevelItemCount(); ++i) collapsing.append(topLevelItem(i));
    } else {
        for (int i = 0; i < first->childCount(); ++i) collapsing.append(first->child(i));
    }
    for (QTreeWidgetItem* item : collapsing) CollapseBranch(*item);
}

void TppOutlineViewer::Clear() {
    // Returns to the state before any load. The menu is deleted, so AttachPopupMenu builds a fresh
    // one, and both widgets lose the custom menu policy.
    clear();
    nodeCount_ = 0;
    complete_ = false;
    if (viewer_) viewer_->setContextMenuPolicy(Qt::DefaultContextMenu);
    setContextMenuPolicy(Qt::NoContextMenu);
    delete popupMenu_;
    popupMenu_ = nullptr;
}

// ---- visibility and popup menu

void TppOutlineViewer::SetVisible(bool value) {
    // The updating counter stops nested calls. The holder's repaints are held off around the
    // switch and then restored to their earlier setting, not forced on.
    if (IsUpdating()) return;
    SetUpdating(true);
    QWidget* holder = viewer_ && viewer_->parentWidget() ? viewer_->parentWidget() : nullptr;
    const bool updates = holder ? holder->updatesEnabled() : true;
    if (holder) holder->setUpdatesEnabled(false);
    if (viewer_) viewer_->SetDrawingDirectly(true);
    setVisible(value);
    if (holder) holder->setUpdatesEnabled(updates);
    SetUpdating(false);
    // The popup is attached only when showing, but the menu texts are refreshed either way so the
    // toggle action reads right.
    if (value) AttachPopupMenu();
    UpdatePopupMenu();
    TraParamList params;
    // The broadcast comes after the change, so listeners reading GetVisible see the new state. The
    // parameter points at a local bool that lives until the broadcast returns.
    params.AddParam(QStringLiteral("Visible"), reportengine::DataCode::Boolean, nullptr, QString(), true, false);
    bool visible = value;
    params.SetParamPointer(0, visible);
    notifier_->BroadcastEvent(notifier_.get(), reportengine::kEventOutlineVisibility, &params);
    // Direct drawing stays on through the broadcast and ends only after it.
    if (viewer_) viewer_->SetDrawingDirectly(false);
}

void TppOutlineViewer::AttachPopupMenu() {
    // The menu is built once, and its three actions keep this order, which UpdatePopupMenu relies
    // on when it indexes them 0 to 2.
    if (!popupMenu_) {
        popupMenu_ = new QMenu(this);
        popupMenu_->addAction(QString(), this, [this] { ui::Dispatch(this, [this] { ToggleVisible(); }); });
        popupMenu_->addAction(QString(), this, [this] { ui::Dispatch(this, [this] { Expand(); }); });
        popupMenu_->addAction(QString(), this, [this] { ui::Dispatch(this, [this] { Collapse(); }); });
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { ui::Dispatch(this, [&] { ShowPopupMenu(at, this); }); });
    }
    // A custom policy on the viewer marks it as already hooked; Clear and SetViewer reset it to
    // default, so the next call connects again. The viewer pointer is captured so the menu opens
    // over the widget that asked for it.
    if (viewer_ && viewer_->contextMenuPolicy() != Qt::CustomContextMenu) {
        viewer_->setContextMenuPolicy(Qt::CustomContextMenu);
        TppViewer* viewer = viewer_;
        connect(viewer, &QWidget::customContextMenuRequested, this,
                [this, viewer](const QPoint& at) { ui::Dispatch(this, [&] { ShowPopupMenu(at, viewer); }); });
    }
    UpdatePopupMenu();
}

void TppOutlineViewer::UpdatePopupMenu() {
    if (!popupMenu_) return;
    const QList<QAction*> items = popupMenu_->actions();
    // The first action's text follows visibility; expanding and collapsing are offered only while
    // the tree shows.
    items[0]->setText(EngineText(GetVisible() ? 1041 : 1042));
    items[1]->setText(EngineText(1043));
    items[2]->setText(EngineText(1044));
    items[1]->setEnabled(GetVisible());
    items[2]->setEnabled(GetVisible());
}

void TppOutlineViewer::ShowPopupMenu(const QPoint& at, QWidget* over) {
    UpdatePopupMenu();
    // The point arrives in the coordinates of the widget that was clicked, so it is mapped through
    // that widget.
    popupMenu_->popup(over->mapToGlobal(at));
}

void TppOutlineViewer::LanguageChanged() { UpdatePopupMenu(); }
