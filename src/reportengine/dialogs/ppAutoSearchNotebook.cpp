// The auto-search notebook: containers, panels by operator, measuring, the tab menu and validation.
#include "reportengine/dialogs/ppAutoSearchNotebook.h"

#include "platform/ui/Containers.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shape.h"
#include "reportengine/core/ppAutoSearchField.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/core/ppUtils.h"
#include "reportengine/dialogs/ppAutoSearchPanels.h"

#include <QPainter>
#include <QTabBar>
#include <algorithm>

namespace {

// The bullet a page with a wrong entry shows on its tab.
QIcon ErrorBullet() {
    // A 5 x 5 transparent pixmap with an antialiased red disc and no outline.
    QPixmap bullet(5, 5);
    bullet.fill(Qt::transparent);
    QPainter painter(&bullet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::red);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(0, 0, 5, 5);
    return QIcon(bullet);
}

// Between and not-between criteria get the two-entry panel, and in-list and not-in-list criteria
// get the list panel. Every other operator, blank ones included, gets the simple panel.
TppAutoSearchNotebook::PanelFactory FactoryFor(TppSearchOperatorType op) {
    if (op == soBetween || op == soNotBetween)
        return
            [](QWidget* container, TppAutoSearchField& field) { return new TppBetweenSearchPanel(container, field); };
    if (op == soInList || op == soNotInList)
        return [](QWidget* container, TppAutoSearchField& field) { return new TppInListSearchPanel(container, field); };
    return [](QWidget* container, TppAutoSearchField& field) { return new TppSimpleSearchPanel(container, field); };
}

}  // namespace

TppAutoSearchNotebook::TppAutoSearchNotebook(QWidget& dialog, TppAutoSearchGroups& groups, bool moveTabs)
    : dialog_(dialog), groups_(groups), moveTabs_(moveTabs) {}

TppAutoSearchNotebook::~TppAutoSearchNotebook() {
    // The scroll boxes are deleted before the page control. Deleting the page control first would
    // delete the sheets and the boxes inside them, and the stored box pointers would then point to
    // freed widgets.
    delete tabMenu_;
    for (Container& container : containers_) delete container.box;
    delete pageControl_;
}

TppAutoSearchNotebook::Container TppAutoSearchNotebook::MakeContainer(QWidget* parent) {
    auto* box = new TScrollBox(parent);
    box->setFrameShape(QFrame::NoFrame);
    box->SetAlign(alClient);
    box->setWidgetResizable(true);
    // A panel of its own, so that the criteria's panels follow its width.
    auto* content = new TPanel(nullptr);
    content->SetBevelOuter(bvNone);
    box->setWidget(content);
    return {box, content, {}};
}

void TppAutoSearchNotebook::Build() {
    // Zero or one group gives a single scroll box directly on the dialog, with no tabs. With zero
    // groups that container simply stays empty.
    if (groups_.GroupCount() < 2) {
        containers_.push_back(MakeContainer(&dialog_));
    } else {
        pageControl_ = new TPageControl(&dialog_);
        pageControl_->SetAlign(alClient);
        // Groups are sorted by TabOrder. The sort is stable, so groups with equal orders keep
        // their list order. They are then renumbered 0..n-1 and moved to that index, so a group's
        // index matches its page. MoveActiveTab relies on this.
        std::vector<TppAutoSearchGroup*> sorted;
        for (int i = 0; i < groups_.GroupCount(); ++i) sorted.push_back(groups_.GetGroup(i));
        std::stable_sort(sorted.begin(), sorted.end(), [](const TppAutoSearchGroup* a, const TppAutoSearchGroup* b) {
            return a->TabOrder < b->TabOrder;
        });
        for (size_t i = 0; i < sorted.size(); ++i) {
            sorted[i]->TabOrder = static_cast<int>(i);
            sorted[i]->MoveTo(static_cast<int>(i));
            auto* sheet = new TTabSheet(pageControl_);
            sheet->SetCaption(sorted[i]->Description);
            containers_.push_back(MakeContainer(sheet));
        }
        if (moveTabs_) {
            tabMenu_ = new TPopupMenu(nullptr);
            // Two menu items: text 1025 moves the page one place left (-1) and text 1026 one place
            // right (+1). The step is captured by value for each item.
            for (const auto& [text, step] : {std::pair{1025, -1}, std::pair{1026, 1}}) {
                auto* item = new TMenuItem(nullptr);
                item->SetCaption(EngineText(text));
                item->OnClick = [this, step = step](QObject*) { MoveActiveTab(step); };
                tabMenu_->Items()->Add(item);
            }
            // Each time the menu opens, left is disabled on the first page and right on the last.
            tabMenu_->OnPopup = [this](QObject*) {
                tabMenu_->Items()->Items(0)->SetEnabled(pageControl_->ActivePageIndex() > 0);
                tabMenu_->Items()->Items(1)->SetEnabled(pageControl_->ActivePageIndex() <
                                                        pageControl_->PageCount() - 1);
            };
            pageControl_->SetPopupMenu(tabMenu_);
        }
    }
    for (int g = 0; g < groups_.GroupCount(); ++g) {
        TppAutoSearchGroup* group = groups_.GetGroup(g);
        Container* container = &containers_.front();
        // A group's panels go to the page whose caption equals its description, ignoring case. The
        // loop does not stop at a match, so with duplicate captions the last page wins. With no
        // match, or without pages, the first container is used.
        if (pageControl_)
            for (int p = 0; p < pageControl_->PageCount(); ++p)
                if (TextEqualsIgnoreCase(pageControl_->Pages(p)->Caption(), group->Description))
                    container = &containers_[static_cast<size_t>(p)];
        for (int k = 0; k < group->FieldCount(); ++k) AddPanel(*container, *group->Fields(k));
    }
    // Within pages a line parts each panel from the next.
    if (pageControl_)
        for (Container& container : containers_)
            for (size_t i = 0; i + 1 < container.panels.size(); ++i) {
                TppAutoSearchPanel* panel = container.panels[i];
                auto* line = new TShape(panel);
                line->Pen().Color = clBtnShadow;
                line->SetBounds(0, panel->Height() - 1, panel->Width(), 1);
                line->SetAlign(alBottom);
            }
    Measure();
}

void TppAutoSearchNotebook::AddPanel(Container& container, TppAutoSearchField& field) {
    // The operator picks the default factory, and BeforeCreatePanel may replace it before it is
    // called.
    PanelFactory factory = FactoryFor(field.SearchOperator());
    if (BeforeCreatePanel) BeforeCreatePanel(field, factory);
    TppAutoSearchPanel* panel = factory(container.content, field);
    // Names count panels across all containers, so they stay unique: Panel0, Panel1, and so on.
    panel->SetName(QStringLiteral("Panel%1").arg(panels_.size()));
    if (AfterCreatePanel) AfterCreatePanel(field, *panel);
    if (pageControl_) panel->SetBevelOuter(bvNone);
    // The new panel starts where the previous panel in the same container ends, or at 0 for the
    // first.
    const int top = container.panels.empty() ? 0 : container.panels.back()->y() + container.panels.back()->height();
    // The first panel of each container gets the opening sentence; later ones get the continuing
    // one.
    panel->CreateControls(container.panels.empty());
    panel->OrderTabs();
    panel->UpdateEnabled();
    // The width is raised to RequiredWidth if the panel laid itself out narrower.
    panel->SetBounds(0, top, std::max(panel->Width(), panel->RequiredWidth()), panel->PanelHeight());
    panel->SetAlign(alTop);
    panel->show();
    container.panels.push_back(panel);
    panels_.push_back(panel);
    if (field.Mandatory()) mandatoryPresent_ = true;
}

void TppAutoSearchNotebook::Measure() {
    // Measure finds the widest panel and the tallest container; Build calls it after all panels
    // exist.
    totalHeight_ = widestWidth_ = 0;
    // Room for the tabs and the pages' frame; more where the font makes the tabs taller.
    const int tabs = pageControl_ ? std::max(28, pageControl_->tabBar()->sizeHint().height() + 8) : 0;
    for (Container& container : containers_) {
        int width = 0;
        int height = tabs;
        for (TppAutoSearchPanel* panel : container.panels) {
            width = std::max(width, panel->RequiredWidth());
            height += panel->PanelHeight();
        }
        // For example, panels of 60 and 183 under 32-pixel tabs give height 275. The content's
        // minimum height is 243, so the scroll box scrolls rather than squeezing the panels.
        container.content->setMinimumSize(width, height - tabs);
        widestWidth_ = std::max(widestWidth_, width);
        totalHeight_ = std::max(totalHeight_, height);
    }
    // The page control gets 20 pixels more than the content in each direction for its frame and
    // margins.
    if (pageControl_) pageControl_->resize(widestWidth_ + 20, totalHeight_ + 20);
}

bool TppAutoSearchNotebook::Validate() {
    bool valid = true;
    for (size_t c = 0; c < containers_.size(); ++c) {
        bool pageValid = true;
        // Every panel is validated, even after a failure, so each one shows its own error and
        // stores its valid entries.
        for (TppAutoSearchPanel* panel : containers_[c].panels)
            if (!panel->Validate()) pageValid = false;
        // Container c stands for tab c; MoveActiveTab swaps containers together with tabs, so the
        // icon lands on the right page.
        if (pageControl_) pageControl_->setTabIcon(static_cast<int>(c), pageValid ? QIcon() : ErrorBullet());
        valid = valid && pageValid;
    }
    return valid;
}

void TppAutoSearchNotebook::FocusFirst() {
    // Focuses the first panel of the first container that has any panels; empty containers are
    // skipped.
    for (const Container& container : containers_)
        if (!container.panels.empty()) {
            if (pageControl_) pageControl_->SetActivePageIndex(0);
            container.panels.front()->FocusEntry();
            return;
        }
}

void TppAutoSearchNotebook::MoveActiveTab(int step) {
    if (!pageControl_) return;
    const int from = pageControl_->ActivePageIndex();
    const int to = from + step;
    // Does nothing when no page is active (-1) or the step would leave the range of pages.
    if (from < 0 || to < 0 || to >= pageControl_->PageCount()) return;
    TppAutoSearchGroup* moved = groups_.GetGroup(from);
    TppAutoSearchGroup* neighbour = groups_.GetGroup(to);
    // The two groups exchange tab orders. The moved group goes to the neighbour's index, and the
    // container and tab are swapped the same way, so group, container and page indexes stay
    // aligned.
    moved->TabOrder = to;
    neighbour->TabOrder = from;
    moved->MoveTo(to);
    std::swap(containers_[static_cast<size_t>(from)], containers_[static_cast<size_t>(to)]);
    pageControl_->tabBar()->moveTab(from, to);
}
