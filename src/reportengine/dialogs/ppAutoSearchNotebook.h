// TppAutoSearchNotebook: lays the auto-search panels out for the dialog, one scroll box for a single group, a page
// for each group otherwise, measures them and validates them all.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

class TPageControl;
class TPopupMenu;
class TScrollBox;
class TppAutoSearchField;
class TppAutoSearchGroups;
class TppAutoSearchPanel;

class TppAutoSearchNotebook {
public:
    // Makes a panel for a criterion inside the container.
    using PanelFactory = std::function<TppAutoSearchPanel*(QWidget* container, TppAutoSearchField& field)>;
    // May replace the factory the operator chose.
    using BeforeCreatePanelEvent = std::function<void(TppAutoSearchField& field, PanelFactory& factory)>;
    using AfterCreatePanelEvent = std::function<void(TppAutoSearchField& field, TppAutoSearchPanel& panel)>;

    // The groups are not owned. With moveTabs the pages offer a menu to reorder them.
    TppAutoSearchNotebook(QWidget& dialog, TppAutoSearchGroups& groups, bool moveTabs);
    ~TppAutoSearchNotebook();
    TppAutoSearchNotebook(const TppAutoSearchNotebook&) = delete;
    TppAutoSearchNotebook& operator=(const TppAutoSearchNotebook&) = delete;

    BeforeCreatePanelEvent BeforeCreatePanel;
    AfterCreatePanelEvent AfterCreatePanel;

    // Builds containers and panels and measures them.
    void Build();
    int TotalHeight() const { return totalHeight_; }
    int WidestWidth() const { return widestWidth_; }
    bool MandatoryPresent() const { return mandatoryPresent_; }
    // Validates every panel (all of them, also after a failure); pages with a wrong entry show a bullet.
    bool Validate();
    // The first panel (of the first page) focuses its entry.
    void FocusFirst();

    const std::vector<TppAutoSearchPanel*>& Panels() const { return panels_; }
    TPageControl* PageControl() const { return pageControl_; }
    TPopupMenu* TabMenu() const { return tabMenu_; }
    // Moves the active page one place left (-1) or right (+1); its group takes the new place as tab order.
    void MoveActiveTab(int step);

private:
    struct Container {
        TScrollBox* box;
        QWidget* content;
        std::vector<TppAutoSearchPanel*> panels;
    };
    Container MakeContainer(QWidget* parent);
    void AddPanel(Container& container, TppAutoSearchField& field);
    void Measure();

    QWidget& dialog_;
    TppAutoSearchGroups& groups_;
    bool moveTabs_;
    TPageControl* pageControl_ = nullptr;
    TPopupMenu* tabMenu_ = nullptr;
    std::vector<Container> containers_;
    std::vector<TppAutoSearchPanel*> panels_;
    int totalHeight_ = 0;
    int widestWidth_ = 0;
    bool mandatoryPresent_ = false;
};
