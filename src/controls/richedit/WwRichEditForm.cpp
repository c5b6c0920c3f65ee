// The editor window: its menus and bars, the state refresh after each command, the keys, the layout and the close
// query that hands the content back to the opening control.
#include "controls/richedit/WwRichEditForm.h"

#include "controls/edit/WwIntl.h"
#include "controls/richedit/WwFindDialogs.h"
#include "controls/richedit/WwPageSetupDialog.h"
#include "controls/richedit/WwRichEdit.h"
#include "controls/richedit/WwRuler.h"
#include "platform/print/PrintDialog.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/ScreenService.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Color.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ToolBar.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QTextList>

namespace {

// The designed window at 96 pixels per inch, outside; the framework's frame around the client area.
constexpr int kDesignedWidth = 610;
// The designed outer height; the client height is this scaled to the screen's dpi minus
// kFrameHeight, e.g. at 144 dpi 455 x 144 / 96 = 682, minus 27 gives 655.
constexpr int kDesignedHeight = 455;
// The framework's frame is taken off the designed outer size to get the client size; Execute takes
// the same 8 and 27 off a stored EditorPosition, so the numbers stay in step.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 27;

// The point sizes the size box lists; the box is editable, and any other positive whole number
// typed into it is applied as well.
const char* const kFontSizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                  "20", "22", "24", "26", "28", "36", "48", "72"};

// One entry of the colour menu: its caption and the TColor that becomes the item's Tag.
struct ColourItem {
    const char* name;
    TColor colour;
};
// The sixteen named colours of the colour menu, in menu order; each value goes through ColorToRGB
// before it becomes a QColor for the swatch or the text.
const ColourItem kColours[] = {{"Black", 0},         {"Maroon", 128},       {"Green", 32768},   {"Olive", 32896},
                               {"Navy", 8388608},    {"Purple", 8388736},   {"Teal", 8421376},  {"Gray", 8421504},
                               {"Silver", 12632256}, {"Red", 255},          {"Lime", 65280},    {"Yellow", 65535},
                               {"Blue", 16711680},   {"Fuchsia", 16711935}, {"Aqua", 16776960}, {"White", 16777215}};

// "Short | long": the tool tip is the short part, the status bar shows the long one.
QString ShortHint(const QString& hint) { return hint.section(QLatin1Char('|'), 0, 0).trimmed(); }
// The part after the first bar, or the whole hint when it has none; "Cut | Cuts the selection"
// gives "Cuts the selection", and ShortHint gives "Cut".
QString LongHint(const QString& hint) {
    return hint.contains(QLatin1Char('|')) ? hint.section(QLatin1Char('|'), 1).trimmed() : hint.trimmed();
}

// Integer scaling from 96 dpi, truncating: 300 at 120 dpi gives 375, 90 at 144 dpi gives 135.
int Scaled(int pixels, int dpi) { return pixels * dpi / 96; }

}  // namespace

// Menus come before bars because each bar button that mirrors a menu item looks it up by name; the
// editing control is built after both, so menu actions reach it only through a lambda read at
// click time. The content itself is copied later, by Prepare, when the window shows.
TwwRichEditForm::TwwRichEditForm(QWidget* owner, TwwCustomRichEdit& opener) : TForm(owner), opener_(opener) {
    setObjectName(QStringLiteral("wwRichEditForm"));
    SetCaption(QStringLiteral("Edit Rich Text"));
    SetBorderStyle(bsSizeable);
    SetPosition(poDesigned);
    // With key preview on, FormKeyDown sees Escape and Ctrl+B/I/U before the editing control does.
    SetKeyPreview(true);
    BuildMenus();
    BuildBars();

    // NewInstance makes a control of the opener's own class, so the window edits with a
    // descendant's behaviour.
    RichEdit1 = opener.NewInstance(ClientArea());
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->SetOleOptions(opener.OleOptions());
    RichEdit1->SetScrollBars(ssVertical);
    RichEdit1->SetWordWrap(opener.WordWrap());
    // The selection stays painted when the focus moves to another widget of the window.
    RichEdit1->HideSelection = false;
    RichEdit1->WantTabs = true;
    RichEdit1->WantReturns = true;
    // Only clipboard and formatting items: the window's own menus and bars offer the rest.
    RichEdit1->PopupOptions = {rpoPopupCut,  rpoPopupCopy,   rpoPopupPaste,
                               rpoPopupFont, rpoPopupBullet, rpoPopupParagraph};
    RichEdit1->Font().Assign(opener.Font());
    RichEdit1->PrintHeader = opener.PrintHeader;
    RichEdit1->PrintFooter = opener.PrintFooter;
    RichEdit1->OnPrintHeader = opener.OnPrintHeader;
    RichEdit1->OnPrintFooter = opener.OnPrintFooter;
    RichEdit1->PrintMargins = opener.PrintMargins;
    RichEdit1->SetPrintPageSize(opener.PrintPageSize());
    RichEdit1->SetPrinterSetup(opener.PrinterSetup());
    RichEdit1->MeasurementUnits = opener.MeasurementUnits;
    RichEdit1->EditWidth = opener.EditWidth;
    RichEdit1->HighlightColor = opener.HighlightColor;
    RichEdit1->OnInitDialog = opener.OnInitDialog;
    // The opener's background is taken only with reoUseBackColor; otherwise the control keeps its
    // own colour.
    if (opener.EditorOptions.Contains(reoUseBackColor)) RichEdit1->SetColor(opener.Color());
    RichEdit1->EditorOptions = opener.EditorOptions;
    RichEdit1->SetReadOnly(opener.ReadOnly());
    RichEdit1->SetMaxLength(opener.MaxLength());
    RichEdit1->SetAutoURLDetect(opener.AutoURLDetect());
    RichEdit1->OnURLOpen = opener.OnURLOpen;
    // Every caret move and every edit refreshes the buttons, combo boxes and enabled states
    // through RefreshStates.
    RichEdit1->OnSelectionChange = [this](QObject*) { RefreshStates(); };
    RichEdit1->OnChange = [this](QObject*) { RefreshStates(); };

    Ruler = new TwwRulerPanel(ClientArea(), *RichEdit1);
    Ruler->setObjectName(QStringLiteral("Ruler"));
    // 25 pixels up to 96 dpi, 27 above.
    Ruler->SetHeight(logicalDpiY() < 97 ? 25 : 27);

    StatusBar = new TStatusBar(ClientArea());
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->SetAlign(alNone);
    // Four panels: hints, Caps Lock, Num Lock and a last narrow one; LayoutWindow later resizes
    // the first to the window's width.
    for (const int width : {300, 32, 32, 18}) StatusBar->AddPanel(Scaled(width, logicalDpiX()));

    OpenDialog1 = new TOpenDialog(this);
    SaveDialog1 = new TSaveDialog(this);
    for (TOpenDialog* dialog : {OpenDialog1, static_cast<TOpenDialog*>(SaveDialog1)})
        dialog->SetFilter(QStringLiteral("Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT"));
    SaveDialog1->SetDefaultExt(QStringLiteral("rtf"));
    PrintDialog1 = new prn::TPrintDialog(this);
    BuildColourMenu();

    // At 96 dpi the client becomes 610 - 8 = 602 wide and 455 - 27 = 428 high.
    SetClientWidth(Scaled(kDesignedWidth, logicalDpiX()) - kFrameWidth);
    SetClientHeight(Scaled(kDesignedHeight, logicalDpiY()) - kFrameHeight);
    SetActiveControl(RichEdit1);
    OnKeyDown = [this](QObject*, Word& key, TShiftState shift) { FormKeyDown(key, shift); };
    OnKeyUp = [this](QObject*, Word& key, TShiftState shift) {
        // Ctrl+Z already undid through the Undo item as the key went down: its release must not undo again.
        // The toolkit reports no lock states: the window follows the lock keys it sees.
        if (key == VK_CAPITAL) capsLock_ = !capsLock_;
        if (key == VK_NUMLOCK) numLock_ = !numLock_;
        // The lock panels are redrawn after every key release, not only after the lock keys.
        ShowLocks();
    };
    // CloseQuery decides whether the window may close and whether the opener takes the content
    // back.
    OnCloseQuery = [this](QObject*, bool& canClose) { CloseQuery(canClose); };
    // The opener's buttons go back to their own form as soon as the window closes.
    OnClose = [this](QObject*, TCloseAction&) { ReturnUserButtons(); };
    Loaded();
}

// Runs even when the window is destroyed without a close; on a second call the list is already
// empty and only the bevel is hidden again.
TwwRichEditForm::~TwwRichEditForm() { ReturnUserButtons(); }

// Each assigned button is moved into the tool bar's box, with its parent and geometry recorded so
// ReturnUserButtons can restore them. An unassigned button is skipped, and the bevel and box show
// only when at least one button was taken.
void TwwRichEditForm::TakeUserButtons() {
    const bool flat = RichEdit1->EditorOptions.Contains(reoFlatButtons);
    for (TSpeedButton* button : {opener_.UserSpeedButton1(), opener_.UserSpeedButton2()}) {
        if (!button) continue;
        userButtons_.push_back({button, button->parentWidget(), button->geometry()});
        userButtonBox_->layout()->addWidget(button);
        button->SetFlat(flat);
        button->show();
    }
    UserButtonBevel->setVisible(!userButtons_.empty());
    userButtonBoxAction_->setVisible(!userButtons_.empty());
}

void TwwRichEditForm::ReturnUserButtons() {
    for (const UserButton& user : userButtons_) {
        // An entry whose button pointer is now null is skipped.
        if (!user.button) continue;
        user.button->hide();
        // Back on its recorded parent and geometry, and hidden, as it was on its own form while
        // assigned to the control.
        user.button->setParent(user.parent);
        user.button->setGeometry(user.geometry);
    }
    userButtons_.clear();
    UserButtonBevel->setVisible(false);
    userButtonBoxAction_->setVisible(false);
}

// The names are the object names given in BuildMenus and BuildBars.
TMenuItem* TwwRichEditForm::Item(const QString& name) const { return items_.at(name); }
TToolButton* TwwRichEditForm::Button(const QString& name) const { return buttons_.at(name); }

bool TwwRichEditForm::ReadOnly() const { return RichEdit1->ReadOnly(); }

// The menus come from one table in which each parent precedes its children; an empty parent makes
// a top-level menu and a "-" caption a separator. Each row with a click action also refreshes the
// window's states after the action runs.
void TwwRichEditForm::BuildMenus() {
    MainMenu1 = new TMainMenu(this);
    struct Row {
        const char* name;
        const char* parent;
        const char* caption;
        TShortCut shortCut;
        std::function<void()> click;
    };
    // RichEdit1 is still null while the menus are built, so the actions read it only when clicked.
    const auto edit = [this] { return RichEdit1; };
    const Row rows[] = {
        {"File1", "", "&File", scNone, {}},
        {"Load1", "File1", "&Load", scNone, [this] { LoadClick(); }},
        {"SaveAs1", "File1", "Save &As", scNone, [this] { SaveAsClick(); }},
        {"SaveExit1", "File1", "&Save and Exit", scCtrl | 'S',
         [this] {
             // A handler that clears doDefault keeps the window open and the content unreturned.
             bool doDefault = true;
             if (opener_.OnMenuSaveAndExitClick) opener_.OnMenuSaveAndExitClick(this, RichEdit1, doDefault);
             if (!doDefault) return;
             // okChosen_ makes CloseQuery accept the content without asking.
             okChosen_ = true;
             // Ending the modal loop leads to CloseQuery, which hands the content back.
             SetModalResult(mrOk);
         }},
        {"FileSep1", "File1", "-", scNone, {}},
        {"Print1", "File1", "&Print", scCtrl | 'P', [this] { PrintClick(); }},
        {"PageSetup1", "File1", "Page Set&up", scNone, [this] { PageSetupClick(); }},
        {"FileSep2", "File1", "-", scNone, {}},
        {"Exit1", "File1", "E&xit", scNone, [this] { SetModalResult(mrCancel); }},
        {"Edit1", "", "&Edit", scNone, {}},
        {"Undo1", "Edit1", "&Undo", scCtrl | 'Z', [edit] { edit()->undo(); }},
        {"Redo1", "Edit1", "&Redo", scCtrl | 'Y', [edit] { edit()->redo(); }},
        {"EditSep1", "Edit1", "-", scNone, {}},
        {"Cut1", "Edit1", "Cu&t", scCtrl | 'X', [edit] { edit()->cut(); }},
        {"Copy1", "Edit1", "&Copy", scCtrl | 'C', [edit] { edit()->copy(); }},
        {"Paste1", "Edit1", "&Paste", scCtrl | 'V', [edit] { edit()->paste(); }},
        {"Clear1", "Edit1", "Cle&ar", scNone, [edit] { edit()->textCursor().removeSelectedText(); }},
        {"SelectAll1", "Edit1", "Select A&ll", scCtrl | 'A', [edit] { edit()->SelectAll(); }},
        {"EditSep2", "Edit1", "-", scNone, {}},
        {"Find1", "Edit1", "&Find", scCtrl | 'F', [edit] { edit()->ShowFindDialog(); }},
        {"FindNext1", "Edit1", "Find &Next", VK_F3, [edit] { edit()->FindNextMatch(); }},
        {"Replace1", "Edit1", "R&eplace", scCtrl | 'H', [edit] { edit()->ShowReplaceDialog(); }},
        {"View1", "", "&View", scNone, {}},
        {"Toolbar1", "View1", "&Toolbar", scNone, {}},
        {"FormatBar1", "View1", "&Format Bar", scNone, {}},
        {"StatusBar1", "View1", "&Status Bar", scNone, {}},
        {"Ruler1", "View1", "&Ruler", scNone, {}},
        {"Insert1", "", "&Insert", scNone, {}},
        {"InsertObject1", "Insert1", "&Object...", scNone, [edit] { edit()->InsertObjectDialog(); }},
        {"Format1", "", "F&ormat", scNone, {}},
        {"Font1", "Format1", "&Font", scNone,
         [this] {
             // The buttons and combo boxes show the font just chosen.
             RichEdit1->ShowFontDialog();
             RefreshStates();
         }},
        {"BulletStyle1", "Format1", "&Bullet Style", scNone,
         [this] { RichEdit1->SetBullets(!Item(QStringLiteral("BulletStyle1"))->Checked()); }},
        {"Paragraph1", "Format1", "&Paragraph", scNone,
         [this] {
             // The ruler's markers move only when the dialog was confirmed.
             if (RichEdit1->ShowParagraphDialog()) Ruler->PlaceMarkers();
         }},
        {"Tabs1", "Format1", "&Tabs", scNone, [edit] { edit()->ShowTabsDialog(); }},
        {"Tools1", "", "&Tools", scNone, {}},
        {"Spelling1", "Tools1", "&Spelling", scNone, [edit] { edit()->SpellCheck(); }},
        {"Help1", "", "Help", scNone, {}},
    };
    // Each row is added under its parent's name; a row with an action gets a click that runs it
    // and then refreshes the states.
    for (const Row& row : rows) {
        TMenuItem* item = ui::AddMenuItem(*MainMenu1, items_, this, row.name, row.parent, row.caption);
        item->SetShortCut(row.shortCut);
        if (row.click)
            item->OnClick = [this, click = row.click](QObject*) {
                click();
                RefreshStates();
            };
    }
    // The bars' items show and hide their bar.
    for (const char* name : {"Toolbar1", "FormatBar1", "StatusBar1", "Ruler1"}) {
        TMenuItem* item = items_.at(QString::fromLatin1(name));
        item->OnClick = [this, item](QObject*) {
            item->SetChecked(!item->Checked());
            LayoutWindow();
        };
    }
    // Help stays hidden: it has no action.
    items_.at(QStringLiteral("Help1"))->SetVisible(false);
    // Clicking the Edit header refreshes the enabled states, so Paste and the other items match
    // the clipboard and the selection at that moment.
    items_.at(QStringLiteral("Edit1"))->OnClick = [this](QObject*) { RefreshStates(); };
}

// Bar buttons that mirror a menu item take that item's action, so BuildMenus must have run first;
// a button given no item name gets its own OnClick instead.
void TwwRichEditForm::BuildBars() {
    Toolbar = new TToolBar(ClientArea());
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    FormatBar = new TToolBar(ClientArea());
    FormatBar->setObjectName(QStringLiteral("FormatBar"));
    for (TToolBar* bar : {Toolbar, FormatBar}) {
        bar->SetAlign(alNone);
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    const auto add = [this](TToolBar* bar, const char* name, const char* caption, const char* item) {
        auto* button = new TToolButton(bar);
        button->setObjectName(QString::fromLatin1(name));
        button->SetCaption(QString::fromLatin1(caption));
        // An empty item name leaves the button without a menu item.
        if (*item) button->SetMenuItem(items_.at(QString::fromLatin1(item)));
        buttons_[QString::fromLatin1(name)] = button;
        return button;
    };
    add(Toolbar, "NewButton", "New", "")->OnClick = [this](QObject*) { NewClick(); };
    add(Toolbar, "LoadButton1", "Load", "Load1");
    add(Toolbar, "SaveAsButton", "Save As", "SaveAs1");
    add(Toolbar, "PrintButton", "Print", "Print1");
    add(Toolbar, "FindButton", "Find", "Find1");
    add(Toolbar, "SpellButton", "Spelling", "Spelling1");
    Toolbar->AddSeparator();
    add(Toolbar, "CutButton", "Cut", "Cut1");
    add(Toolbar, "CopyButton", "Copy", "Copy1");
    add(Toolbar, "PasteButton", "Paste", "Paste1");
    Toolbar->AddSeparator();
    add(Toolbar, "UndoButton", "Undo", "Undo1");
    add(Toolbar, "RedoButton", "Redo", "Redo1");
    // The opener's own buttons come here, after a separator, while the window is open.
    UserButtonBevel = Toolbar->addSeparator();
    UserButtonBevel->setObjectName(QStringLiteral("UserButtonBevel"));
    UserButtonBevel->setVisible(false);
    userButtonBox_ = new QWidget(Toolbar);
    userButtonBox_->setObjectName(QStringLiteral("UserButtons"));
    auto* userLayout = new QHBoxLayout(userButtonBox_);
    userLayout->setContentsMargins(0, 0, 0, 0);
    userLayout->setSpacing(0);
    // A widget on a tool bar shows and hides through the action addWidget returns, so the action
    // is what gets hidden.
    userButtonBoxAction_ = Toolbar->addWidget(userButtonBox_);
    userButtonBoxAction_->setVisible(false);

    FontNameCombo = new TComboBox(FormatBar);
    FontNameCombo->setObjectName(QStringLiteral("FontNameCombo"));
    // Twenty faces show in the drop-down at once.
    FontNameCombo->SetDropDownCount(20);
    FontNameCombo->setEditable(true);
    FontNameCombo->setMinimumContentsLength(12);
    // Long face names must not stretch the bar.
    FontNameCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FormatBar->addWidget(FontNameCombo);
    FontSizeCombo = new TComboBox(FormatBar);
    FontSizeCombo->setObjectName(QStringLiteral("FontSizeCombo"));
    FontSizeCombo->setEditable(true);
    for (const char* size : kFontSizes) FontSizeCombo->Items().Add(QString::fromLatin1(size));
    FontSizeCombo->setMinimumContentsLength(3);
    FontSizeCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FormatBar->addWidget(FontSizeCombo);
    // A chosen face applies to the selection through SetSelFace, then the focus goes back to the
    // text and the states are refreshed.
    connect(FontNameCombo, qOverload<int>(&QComboBox::activated), this, [this](int) {
        ui::Dispatch(this, [this] {
            RichEdit1->SetSelFace(FontNameCombo->Text());
            RichEdit1->SetFocus();
            RefreshStates();
        });
    });
    connect(FontSizeCombo, qOverload<int>(&QComboBox::activated), this, [this](int) {
        ui::Dispatch(this, [this] {
            bool number = false;
            const int size = FontSizeCombo->Text().toInt(&number);
            // Only a positive whole number applies: "12" sets 12 points, while "abc", "0" or "-4"
            // leave the format unchanged.
            if (!number || size <= 0) return;
            QTextCharFormat format;
            format.setFontPointSize(size);
            // Merging changes only the point size of the selection, or of the text typed next when
            // nothing is selected.
            RichEdit1->mergeCurrentCharFormat(format);
            RichEdit1->SetFocus();
            RefreshStates();
        });
    });
    FormatBar->AddSeparator();
    const auto toggle = [this, add](const char* name, const char* caption, TFontStyle style) {
        TToolButton* button = add(FormatBar, name, caption, "");
        button->setCheckable(true);
        // The effect is set when the button was up at the press, cleared when it was down.
        button->OnClick = [this, button, style](QObject*) { ToggleStyle(style, button->isChecked()); };
    };
    toggle("BoldButton", "B", fsBold);
    toggle("ItalicButton", "I", fsItalic);
    toggle("UnderlineButton", "U", fsUnderline);
    FormatBar->AddSeparator();
    struct Align {
        const char* name;
        const char* caption;
        QString TwwRichEditParagraphDlg::*text;
    };
    // Each alignment button passes the paragraph dialog's localized alignment text; with
    // pmAlignment alone in the mask, the zeros and the empty tab list after it are not applied.
    for (const Align& align : {Align{"LeftButton", "Left", &TwwRichEditParagraphDlg::AlignLeft},
                               Align{"CenterButton", "Center", &TwwRichEditParagraphDlg::AlignCenter},
                               Align{"RightButton", "Right", &TwwRichEditParagraphDlg::AlignRight},
                               Align{"JustifyButton", "Justify", &TwwRichEditParagraphDlg::AlignJustify}}) {
        TToolButton* button = add(FormatBar, align.name, align.caption, "");
        button->setCheckable(true);
        button->OnClick = [this, text = align.text](QObject*) {
            RichEdit1->SetParagraphFormat(TwwCustomRichEdit::pmAlignment,
                                          TwwIntl::Global().RichEdit.ParagraphDialog.*text, 0, 0, 0, 0, {}, 0, 0, 0, 0,
                                          false);
            RefreshStates();
        };
    }
    TToolButton* bullet = add(FormatBar, "BulletButton", "Bullets", "");
    bullet->setCheckable(true);
    bullet->OnClick = [this, bullet](QObject*) {
        RichEdit1->SetBullets(bullet->isChecked());
        RefreshStates();
    };
    FormatBar->AddSeparator();
    TToolButton* colour = add(FormatBar, "ColorButton", "Color", "");
    colour->OnClick = [this, colour](QObject*) {
        // The colour menu drops from the button's bottom-left corner, one pixel further left.
        const QPoint at = colour->mapToGlobal(QPoint(-1, colour->height()));
        PopupMenu1->Popup(at.x(), at.y());
    };
    TToolButton* highlight = add(FormatBar, "HighlightButton", "Highlight", "");
    highlight->setCheckable(true);
    highlight->OnClick = [this, highlight](QObject*) {
        // A press that leaves the button up sends -1, which removes the highlight.
        RichEdit1->SetHighlight(highlight->isChecked() ? RichEdit1->HighlightColor : -1);
        RefreshStates();
    };
}

// Each colour item keeps its TColor in Tag and shows a 40 x 12 swatch outlined in the painter's
// default pen; the QPainter is a temporary, so its painting ends before the pixmap becomes an
// icon.
void TwwRichEditForm::BuildColourMenu() {
    PopupMenu1 = new TPopupMenu(this);
    const auto add = [this](const QString& caption, TColor colour) {
        auto* item = new TMenuItem(this);
        item->SetCaption(caption);
        item->SetTag(colour);
        QPixmap swatch(40, 12);
        swatch.fill(ui::ToQColor(ColorToRGB(colour)));
        QPainter(&swatch).drawRect(0, 0, 39, 11);
        item->Action()->setIcon(QIcon(swatch));
        item->OnClick = [this, item](QObject*) { ColorChosen(int(item->Tag())); };
        PopupMenu1->Items()->Add(item);
        return item;
    };
    for (const ColourItem& item : kColours) add(QString::fromLatin1(item.name), item.colour);
    // The editing control's own colour, taken when the window shows.
    automatic_ = add(QStringLiteral("Automatic"), clNone);
}

// The colour goes to the selection, or to the text typed next, as a foreground merge.
void TwwRichEditForm::ColorChosen(int colour) {
    QTextCharFormat format;
    format.setForeground(ui::ToQColor(ColorToRGB(colour)));
    RichEdit1->mergeCurrentCharFormat(format);
    RefreshStates();
}

// Both the keyboard and the B/I/U buttons come here, so the states are refreshed in every case.
void TwwRichEditForm::ToggleStyle(int style, bool on) {
    RichEdit1->ToggleEffect(TFontStyle(style), on);
    RefreshStates();
}

// Clearing marks the text modified, so an empty text is also handed back on close.
void TwwRichEditForm::NewClick() {
    const QString question = TwwIntl::Global().UserMessages.RichEditClearWarning;
    if (MessageDlg(question, mtConfirmation, TMsgDlgButtons{mbOK, mbCancel}) != mrOk) return;
    RichEdit1->clear();
    RichEdit1->SetModified(true);
    RefreshStates();
}

// A handler may veto the load by clearing doDefault; a loaded file marks the text modified so it
// is handed back.
void TwwRichEditForm::LoadClick() {
    bool doDefault = true;
    if (opener_.OnMenuLoadClick) opener_.OnMenuLoadClick(this, RichEdit1, doDefault);
    if (!doDefault || !OpenDialog1->Execute()) return;
    try {
        RichEdit1->Lines().LoadFromFile(OpenDialog1->FileName());
        RichEdit1->SetModified(true);
    } catch (const Exception& error) {
        // The text stays as it was.
        MessageDlg(error.Message(), mtError, TMsgDlgButtons{mbOK});
    }
    RichEdit1->SetFocus();
}

// Saves through a file dialog, asking before overwriting and going on only on Yes; the second
// filter, Text Files, writes plain text.
void TwwRichEditForm::SaveAsClick() {
    bool doDefault = true;
    if (opener_.OnMenuSaveAsClick) opener_.OnMenuSaveAsClick(this, RichEdit1, doDefault);
    if (!doDefault || !SaveDialog1->Execute()) return;
    const QString name = SaveDialog1->FileName();
    if (QFileInfo::exists(name) && MessageDlg(QStringLiteral("OK to overwrite %1").arg(name), mtConfirmation,
                                              TMsgDlgButtons{mbYes, mbNo, mbCancel}) != mrYes)
        return;
    // PlainText is switched only for the save; because any error is caught and shown, it is always
    // put back afterwards.
    const bool plain = RichEdit1->PlainText;
    RichEdit1->PlainText = SaveDialog1->FilterIndex() == 2;
    try {
        RichEdit1->Lines().SaveToFile(name);
    } catch (const Exception& error) {
        MessageDlg(error.Message(), mtError, TMsgDlgButtons{mbOK});
    }
    RichEdit1->PlainText = plain;
}

void TwwRichEditForm::PrintClick() {
    bool doDefault = true;
    if (opener_.OnMenuPrintClick) opener_.OnMenuPrintClick(this, RichEdit1, doDefault);
    if (!doDefault) return;
    // The printer the control prints on is preselected in the dialog; without one the dialog keeps
    // its own choice.
    std::optional<prn::DeviceMode> mode = RichEdit1->PrinterMode();
    if (mode) PrintDialog1->SetPrinterName(mode->PrinterName);
    if (!PrintDialog1->Execute()) return;
    // The printer chosen is the one the edit prints on from now, as one chosen in Page Setup is.
    const QString chosen = PrintDialog1->PrinterName();
    // A printer other than the current one gets settings of its own, starting from the current
    // ones or, when there are none, from empty settings.
    if (!mode || mode->PrinterName != chosen) mode = prn::ModeOnPrinter(mode.value_or(prn::DeviceMode{}), chosen);
    // The copies chosen in the dialog go into the settings, which RichEdit1 keeps for later
    // prints.
    mode->dmFields |= prn::DM_COPIES;
    mode->dmCopies = PrintDialog1->Copies();
    RichEdit1->SetPrinterSetup(mode);
    // A printer that refuses the job is reported by the print itself; the text stays as it is.
    RichEdit1->Print(opener_.PrintJobName);
}

// The dialog edits RichEdit1's margins, paper and printer directly; the window only lays out again
// when it was confirmed.
void TwwRichEditForm::PageSetupClick() {
    TwwPageSetupDialog dialog(this, *RichEdit1);
    if (!dialog.Execute()) return;
    // The ruler and the text follow the page's new width.
    LayoutWindow();
}

// Runs once the window shows. The copy leaves the opener's modified flag as it was, and the undo
// history is cleared so Undo cannot empty the window. Resetting Modified at the end means only the
// user's edits after this point let CloseQuery and TakeBack hand the text back.
void TwwRichEditForm::Prepare() {
    automatic_->SetTag(RichEdit1->Font().Color());
    {
        const bool modified = opener_.Modified();
        TwwCustomRichEdit::CopyRichText(opener_, *RichEdit1);
        opener_.SetModified(modified);
    }
    // Undo starts from the content as it came in: it never empties the window.
    RichEdit1->document()->clearUndoRedoStacks();
    // A wider gutter inside the editor window than the control's default of 3.
    RichEdit1->GutterWidth = 6;
    // The face list holds every installed family, sorted without regard to case; RefreshStates
    // colours a face missing from it red.
    QStringList faces = QFontDatabase::families();
    faces.sort(Qt::CaseInsensitive);
    for (const QString& face : faces) FontNameCombo->Items().Add(face);
    ApplyOptions();
    TakeUserButtons();
    ApplyTexts();
    ShowLocks();
    RefreshStates();
    RichEdit1->SetModified(false);
}

// Works out which items and buttons show. A read-only window loses load, save, the bars and the
// ruler, and the reduced options are written back so later code reads the same set.
void TwwRichEditForm::ApplyOptions() {
    TwwRichEditOptions options = RichEdit1->EditorOptions;
    if (ReadOnly()) {
        for (const TwwRichEditOption option : {reoShowLoad, reoShowSaveAs, reoShowSaveExit, reoShowFormatBar,
                                               reoShowToolBar, reoShowStatusBar, reoShowRuler, reoShowSpellCheck})
            options.Exclude(option);
    }
    // No control class of this library checks spelling.
    options.Exclude(reoShowSpellCheck);
    // Embedded objects need object servers this system does not have.
    options.Exclude(reoShowInsertObject);
    RichEdit1->EditorOptions = options;
    const auto show = [this](const char* name, bool visible) {
        items_.at(QString::fromLatin1(name))->SetVisible(visible);
    };
    // A widget on a tool bar shows and hides through the bar's action for it.
    const auto showButton = [this](const char* name, bool visible) {
        TToolButton* button = buttons_.at(QString::fromLatin1(name));
        // Every button in buttons_ was made with a tool bar as its parent, so the cast reaches the
        // bar that holds its action.
        auto* bar = static_cast<QToolBar*>(button->parentWidget());
        for (QAction* action : bar->actions())
            if (bar->widgetForAction(action) == button) action->setVisible(visible);
    };
    show("Load1", options.Contains(reoShowLoad));
    showButton("LoadButton1", options.Contains(reoShowLoad));
    show("SaveAs1", options.Contains(reoShowSaveAs));
    showButton("SaveAsButton", options.Contains(reoShowSaveAs));
    show("SaveExit1", options.Contains(reoShowSaveExit));
    show("Print1", options.Contains(reoShowPrint));
    showButton("PrintButton", options.Contains(reoShowPrint));
    show("PageSetup1", options.Contains(reoShowPageSetup));
    show("FileSep1", options.Contains(reoShowLoad) || options.Contains(reoShowSaveExit));
    show("FileSep2", options.Contains(reoShowPrint) || options.Contains(reoShowPageSetup));
    const bool object =
        options.Contains(reoShowInsertObject) && !ReadOnly() && !RichEdit1->OleOptions().Contains(reoDisableOLE);
    show("InsertObject1", object);
    show("Insert1", object);
    show("Spelling1", options.Contains(reoShowSpellCheck));
    show("Tools1", options.Contains(reoShowSpellCheck));
    showButton("SpellButton", options.Contains(reoShowSpellCheck));
    showButton("JustifyButton", options.Contains(reoShowJustifyButton) && !ReadOnly());
    show("Format1", !ReadOnly());
    show("View1", !ReadOnly());
    showButton("NewButton", !ReadOnly());
    // LayoutWindow reads these checks; in a read-only window all four are off, so only the menu
    // and the text show.
    Item(QStringLiteral("StatusBar1"))->SetChecked(options.Contains(reoShowStatusBar));
    Item(QStringLiteral("FormatBar1"))->SetChecked(options.Contains(reoShowFormatBar));
    Item(QStringLiteral("Toolbar1"))->SetChecked(options.Contains(reoShowToolBar));
    Item(QStringLiteral("Ruler1"))->SetChecked(options.Contains(reoShowRuler));
    for (TToolBar* bar : {Toolbar, FormatBar}) {
        // Flat buttons are drawn raised only under the mouse.
        for (QToolButton* button : bar->findChildren<QToolButton*>())
            button->setAutoRaise(options.Contains(reoFlatButtons));
    }
}

// Menu captions always come from the library's texts, with built-in fallbacks for Redo, Insert and
// Ruler when their texts are empty; the hints are set only with reoShowHints.
void TwwRichEditForm::ApplyTexts() {
    const TwwDBRichEditIntl& texts = TwwIntl::Global().RichEdit;
    const TwwRichEditMenuLabels& labels = texts.MenuLabels;
    const std::pair<const char*, QString> captions[] = {
        {"File1", labels.FileCaption},
        {"Load1", labels.LoadCaption},
        {"SaveAs1", labels.SaveAsCaption},
        {"SaveExit1", labels.SaveExitCaption},
        {"Print1", labels.PrintCaption},
        {"PageSetup1", labels.PageSetupCaption},
        {"Exit1", labels.ExitCaption},
        {"Edit1", labels.EditCaption},
        {"Undo1", labels.UndoCaption},
        {"Redo1", controls::OrDefault(labels.RedoCaption, "&Redo")},
        {"Cut1", labels.CutCaption},
        {"Copy1", labels.CopyCaption},
        {"Paste1", labels.PasteCaption},
        {"Clear1", labels.ClearCaption},
        {"SelectAll1", labels.SelectallCaption},
        {"Find1", labels.FindCaption},
        {"FindNext1", labels.FindNextCaption},
        {"Replace1", labels.ReplaceCaption},
        {"Insert1", controls::OrDefault(labels.InsertCaption, "&Insert")},
        {"InsertObject1", labels.InsertObjectCaption},
        {"Spelling1", labels.SpellCheckCaption},
        {"Ruler1", controls::OrDefault(labels.RulerCaption, "&Ruler")},
        {"View1", labels.ViewCaption},
        {"Toolbar1", labels.ToolbarCaption},
        {"FormatBar1", labels.FormatBarCaption},
        {"StatusBar1", labels.ViewStatusBarCaption},
        {"Format1", labels.FormatCaption},
        {"Tools1", labels.ToolCaption},
        {"Font1", labels.FontCaption},
        {"BulletStyle1", labels.BulletStyleCaption},
        {"Paragraph1", labels.ParagraphCaption},
        {"Tabs1", labels.TabsCaption},
        {"Help1", labels.HelpCaption},
    };
    for (const auto& [name, caption] : captions) items_.at(QString::fromLatin1(name))->SetCaption(caption);
    if (!RichEdit1->EditorOptions.Contains(reoShowHints)) return;
    // Like the other hints, this has a short part for the tool tip and a long part for the status
    // bar.
    const QString redo = controls::OrDefault(texts.RedoButtonHint, "Redo | Reverses the last undo action");
    // Items without a hint of their own take their button's.
    const std::pair<const char*, QString> itemHints[] = {
        {"Load1", texts.LoadButtonHint},
        {"SaveAs1", texts.SaveAsButtonHint},
        {"SaveExit1", texts.SaveExitHint},
        {"Print1", texts.PrintButtonHint},
        {"PageSetup1", texts.PageSetupHint},
        {"Exit1", texts.ExitHint},
        {"Undo1", texts.UndoButtonHint},
        {"Redo1", redo},
        {"Cut1", texts.CutButtonHint},
        {"Copy1", texts.CopyButtonHint},
        {"Paste1", texts.PasteButtonHint},
        {"Clear1", texts.ClearHint},
        {"SelectAll1", texts.SelectAllHint},
        {"Find1", texts.FindButtonHint},
        {"FindNext1", texts.FindNextHint},
        {"Replace1", texts.ReplaceHint},
        {"InsertObject1", texts.InsertObjectHint},
        {"Spelling1", texts.SpellCheckHint},
        {"Toolbar1", texts.ToolbarHint},
        {"FormatBar1", texts.FormatBarHint},
        {"StatusBar1", texts.ViewStatusBarHint},
        {"Font1", texts.FontHint},
        {"BulletStyle1", texts.BulletButtonHint},
        {"Paragraph1", texts.ParagraphHint},
        {"Tabs1", texts.TabsHint},
    };
    // The item keeps the whole hint; its status tip is the long part, which event() shows in the
    // first panel.
    for (const auto& [name, hint] : itemHints) {
        TMenuItem* item = items_.at(QString::fromLatin1(name));
        item->SetHint(hint);
        item->Action()->setStatusTip(LongHint(hint));
    }
    const std::pair<const char*, QString> buttonHints[] = {
        {"NewButton", texts.NewButtonHint},
        {"LoadButton1", texts.LoadButtonHint},
        {"SaveAsButton", texts.SaveAsButtonHint},
        {"PrintButton", texts.PrintButtonHint},
        {"FindButton", texts.FindButtonHint},
        {"SpellButton", texts.SpellCheckHint},
        {"CutButton", texts.CutButtonHint},
        {"CopyButton", texts.CopyButtonHint},
        {"PasteButton", texts.PasteButtonHint},
        {"UndoButton", texts.UndoButtonHint},
        {"RedoButton", redo},
        {"BoldButton", texts.BoldButtonHint},
        {"ItalicButton", texts.ItalicButtonHint},
        {"UnderlineButton", texts.UnderlineButtonHint},
        {"LeftButton", texts.LeftButtonHint},
        {"CenterButton", texts.CenterButtonHint},
        {"RightButton", texts.RightButtonHint},
        {"JustifyButton", texts.JustifyButtonHint},
        {"BulletButton", texts.BulletButtonHint},
        {"ColorButton", texts.ColorButtonHint},
        {"HighlightButton", texts.HighlightButtonHint},
    };
    // A button sharing a menu item's action writes onto that action; in each such pair shown,
    // button and item carry the same hint.
    for (const auto& [name, hint] : buttonHints) {
        TToolButton* button = buttons_.at(QString::fromLatin1(name));
        // A button sharing a menu item's action shows the action's tips.
        QAction* action = button->defaultAction();
        (action ? static_cast<QObject*>(action) : button)->setProperty("toolTip", ShortHint(hint));
        (action ? static_cast<QObject*>(action) : button)->setProperty("statusTip", LongHint(hint));
    }
    // The combo boxes have no action, so their tips are set on the widgets themselves.
    FontNameCombo->setToolTip(ShortHint(texts.FontNameComboHint));
    FontNameCombo->setStatusTip(LongHint(texts.FontNameComboHint));
    FontSizeCombo->setToolTip(ShortHint(texts.FontSizeComboHint));
    FontSizeCombo->setStatusTip(LongHint(texts.FontSizeComboHint));
}

// Without reoShowHints, status tips are left to the form's own handling.
bool TwwRichEditForm::event(QEvent* e) {
    // Hints of the items and buttons go to the first status panel.
    if (e->type() == QEvent::StatusTip && RichEdit1->EditorOptions.Contains(reoShowHints)) {
        // The event is consumed, so nothing else shows the tip.
        ui::Dispatch(this, [&] { StatusBar->SetPanelText(0, static_cast<QStatusTipEvent*>(e)->tip()); });
        return true;
    }
    return TForm::event(e);
}

// Panels 1 and 2 show the lock captions while the tracked state is on, and stay empty otherwise.
void TwwRichEditForm::ShowLocks() {
    const TwwDBRichEditIntl& texts = TwwIntl::Global().RichEdit;
    StatusBar->SetPanelText(1, capsLock_ ? texts.CAPLockCaption : QString());
    StatusBar->SetPanelText(2, numLock_ ? texts.NUMLockCaption : QString());
}

// Sets the buttons, combo boxes, menu checks and enabled states from the caret's character format
// and paragraph. It does nothing until the editing control is visible, which skips the changes
// made while the window is being built.
void TwwRichEditForm::RefreshStates() {
    if (!RichEdit1 || !RichEdit1->isVisible()) return;
    const QTextCharFormat format = RichEdit1->textCursor().charFormat();
    // Only weights from QFont::Bold upward count as bold; a weight of 600 leaves the button up.
    Button(QStringLiteral("BoldButton"))->setChecked(format.fontWeight() >= QFont::Bold);
    Button(QStringLiteral("ItalicButton"))->setChecked(format.fontItalic());
    Button(QStringLiteral("UnderlineButton"))->setChecked(format.fontUnderline());
    const QStringList families = format.fontFamilies().toStringList();
    // A format without a family of its own shows the control's font.
    const QString face = families.isEmpty() ? RichEdit1->Font().Name() : families.first();
    FontNameCombo->SetText(face);
    // A face the list does not know shows in red.
    QPalette palette = FontNameCombo->palette();
    palette.setColor(QPalette::Text, FontNameCombo->Items().IndexOf(face) < 0
                                         ? Qt::red
                                         : QApplication::palette().color(QPalette::Text));
    FontNameCombo->setPalette(palette);
    // A format without a point size shows the control's font size; 10.5 points shows as 11.
    const double points = format.fontPointSize() > 0 ? format.fontPointSize() : RichEdit1->Font().Size();
    FontSizeCombo->SetText(QString::number(qRound(points)));
    const TwwCustomRichEdit::ParagraphFormat paragraph = RichEdit1->GetParagraphFormat();
    Button(QStringLiteral("BulletButton"))->setChecked(paragraph.Numbering);
    Item(QStringLiteral("BulletStyle1"))->SetChecked(paragraph.Numbering);
    // The button is down only for exactly the HighlightColor; any other highlight leaves it up.
    Button(QStringLiteral("HighlightButton"))->setChecked(RichEdit1->GetHighlight() == RichEdit1->HighlightColor);
    Button(QStringLiteral("LeftButton"))->setChecked(paragraph.Alignment == TwwCustomRichEdit::paLeft);
    Button(QStringLiteral("CenterButton"))->setChecked(paragraph.Alignment == TwwCustomRichEdit::paCenter);
    Button(QStringLiteral("RightButton"))->setChecked(paragraph.Alignment == TwwCustomRichEdit::paRight);
    Button(QStringLiteral("JustifyButton"))->setChecked(paragraph.Alignment == TwwCustomRichEdit::paJustify);

    const bool selection = RichEdit1->SelLength() > 0;
    const bool text = RichEdit1->TextLength() > 0;
    const bool writable = !ReadOnly();
    // Undo and Redo follow the document's own history, which Prepare empties.
    Item(QStringLiteral("Undo1"))->SetEnabled(RichEdit1->document()->isUndoAvailable());
    Item(QStringLiteral("Redo1"))->SetEnabled(RichEdit1->document()->isRedoAvailable());
    Item(QStringLiteral("Cut1"))->SetEnabled(selection && writable);
    Item(QStringLiteral("Copy1"))->SetEnabled(selection);
    Item(QStringLiteral("Paste1"))->SetEnabled(RichEdit1->CanPaste() && writable);
    Item(QStringLiteral("Clear1"))->SetEnabled(selection && writable);
    Item(QStringLiteral("SelectAll1"))->SetEnabled(text);
    Item(QStringLiteral("Find1"))->SetEnabled(text);
    // Find Next needs a find dialog that has been opened and given a text.
    Item(QStringLiteral("FindNext1"))
        ->SetEnabled(RichEdit1->FindDialog() && !RichEdit1->FindDialog()->FindText.isEmpty());
    Item(QStringLiteral("Replace1"))->SetEnabled(text && writable);
    // The ruler's markers follow the paragraph at the caret.
    Ruler->PlaceMarkers();
}

void TwwRichEditForm::FormKeyDown(Word& key, TShiftState shift) {
    if (key == VK_ESCAPE) {
        key = 0;
        if (RichEdit1->EditorOptions.Contains(reoCloseOnEscape) || ReadOnly()) Close();
        else Item(QStringLiteral("Undo1"))->Click();
        return;
    }
    if (!shift.Contains(ssCtrl) || ReadOnly()) return;
    const QTextCharFormat format = RichEdit1->textCursor().charFormat();
    // The selection's own state decides, not the button's.
    switch (key) {
        // A selection at weight 400 gives on = true and turns bold; a bold one turns it off.
        case 'B': ToggleStyle(fsBold, format.fontWeight() < QFont::Bold); break;
        case 'I': ToggleStyle(fsItalic, !format.fontItalic()); break;
        case 'U': ToggleStyle(fsUnderline, !format.fontUnderline()); break;
        default: return;
    }
    // The handled key is cleared, so the editing control does not act on it as well.
    key = 0;
}

// The layout is passed to ui::Dispatch rather than run directly inside the resize event.
void TwwRichEditForm::resizeEvent(QResizeEvent* e) {
    TForm::resizeEvent(e);
    ui::Dispatch(this, [this] { LayoutWindow(); });
}

// Stacks the visible bars from the top with 2-pixel gaps, puts the ruler 4 pixels in, fills the
// rest with the text (at least 20 high) and sets the status bar at the bottom. laying_ blocks
// re-entry: widening the client below can cause another resize.
void TwwRichEditForm::LayoutWindow() {
    if (laying_ || !RichEdit1) return;
    laying_ = true;
    try {
        // A larger desktop font widens the window rather than cutting the bars.
        const int barsWidth = std::max(Toolbar->sizeHint().width(), FormatBar->sizeHint().width());
        // The client grows just enough for the wider bar to fit.
        if (ClientArea()->width() < barsWidth) SetClientWidth(ClientWidth() + barsWidth - ClientArea()->width());
        const int width = ClientArea()->width();
        const int dpi = logicalDpiX();
        // At 96 dpi and a width of 602, the hint panel gets 602 - 90 = 512; it never drops below
        // 40.
        StatusBar->SetPanelWidth(0, std::max(width - Scaled(90, dpi), 40));
        const bool toolbar = Item(QStringLiteral("Toolbar1"))->Checked();
        const bool formatBar = Item(QStringLiteral("FormatBar1"))->Checked();
        const bool statusBar = Item(QStringLiteral("StatusBar1"))->Checked();
        const bool ruler = Item(QStringLiteral("Ruler1"))->Checked();
        int y = 0;
        Toolbar->setVisible(toolbar);
        if (toolbar) {
            Toolbar->SetBounds(0, y, width, Toolbar->sizeHint().height());
            y += Toolbar->Height() + 2;
        }
        FormatBar->setVisible(formatBar);
        if (formatBar) {
            FormatBar->SetBounds(0, y, width, FormatBar->sizeHint().height());
            y += FormatBar->Height() + 2;
        }
        Ruler->setVisible(ruler);
        if (ruler) {
            // The ruler sits 2 pixels below the bars and leaves a 4-pixel gap under itself.
            Ruler->SetBounds(4, y + 2, width - 8, Ruler->Height());
            y += Ruler->Height() + 4;
        }
        StatusBar->setVisible(statusBar);
        const int statusHeight = statusBar ? StatusBar->Height() : 0;
        // With a 428-high client, two 26-high bars, a 27-high ruler and a 20-high status bar: y
        // goes 28, 56, then 87, so the text is 428 - 87 - 20 = 321 high.
        RichEdit1->SetBounds(4, y, width - 8, std::max(ClientArea()->height() - y - statusHeight, 20));
        if (statusBar) StatusBar->SetBounds(0, ClientArea()->height() - statusHeight, width, statusHeight);
        Ruler->PlaceMarkers();
    } catch (const Exception&) {
        laying_ = false;
        MessageDlg(QStringLiteral("Error in resize"), mtError, TMsgDlgButtons{mbOK});
        return;
    }
    laying_ = false;
}

// Save and Exit or reoNoConfirmation accepts without asking. A modified, writable text asks Yes,
// No or Cancel; an unmodified or read-only one closes without returning anything. okChosen_ is
// reset, so a close that fails asks normally next time; Execute reads accepted_.
void TwwRichEditForm::CloseQuery(bool& canClose) {
    bool ok = false;
    if (okChosen_ || RichEdit1->EditorOptions.Contains(reoNoConfirmation)) {
        ok = true;
    } else if (RichEdit1->Modified() && !ReadOnly()) {
        const int answer = MessageDlg(TwwIntl::Global().UserMessages.RichEditExitWarning, mtConfirmation,
                                      TMsgDlgButtons{mbYes, mbNo, mbCancel});
        // Any answer other than Yes or No, such as Cancel, keeps the window open.
        if (answer != mrYes && answer != mrNo) {
            canClose = false;
            return;
        }
        ok = answer == mrYes;
    }
    okChosen_ = false;
    // A content the opener refuses keeps the window open with the text unchanged.
    if (ok && !TakeBack()) {
        canClose = false;
        return;
    }
    accepted_ = ok;
}

// An unmodified text counts as returned without copying; an exception from the opener is shown and
// refuses the close.
bool TwwRichEditForm::TakeBack() {
    if (!RichEdit1->Modified()) return true;
    try {
        opener_.TakeEditorContent(*RichEdit1);
    } catch (const Exception& error) {
        MessageDlg(error.Message(), mtError, TMsgDlgButtons{mbOK});
        return false;
    }
    return true;
}

// ---- opening the window from the control

void TwwCustomRichEdit::CopyRichText(TwwCustomRichEdit& source, TwwCustomRichEdit& destination) {
    // The hourglass cursor shows for the whole copy, the memo load included.
    const rtl::HourGlass hourglass;
    const bool loading = source.LoadingText;
    source.LoadingText = true;
    // The source's LoadingText is put back on every exit, including an exception from the load.
    struct Restore {
        TwwCustomRichEdit& edit;
        bool loading;
        ~Restore() { edit.LoadingText = loading; }
    } restore{source, loading};
    // A field-bound source loads its memo first, so the whole text is copied.
    if (source.GetField() && !source.IsMemoLoaded()) source.LoadMemo();
    TwwRichMemoryStream stream;
    source.Lines().SaveToStream(stream);
    stream.SetPosition(0);
    const int maxLength = destination.MaxLength();
    // The destination's own limit is put back after the load, whatever it was.
    if (source.MaxLength() > 0) destination.SetMaxLength(maxLength + 1);
    destination.Lines().LoadFromStream(stream);
    destination.SetMaxLength(maxLength);
}

TwwCustomRichEdit* TwwCustomRichEdit::NewInstance(QWidget* parent) const { return new TwwCustomRichEdit(parent); }

// The field edit begins before the copy so the changes belong to it; UpdateFieldData runs only
// after the copy succeeded.
void TwwCustomRichEdit::TakeEditorContent(TwwCustomRichEdit& editor) {
    BeginFieldEdit();
    CopyRichText(editor, *this);
    UpdateFieldData();
}

// The form lives on the stack for one modal run. Forget is declared after it and so runs before
// its destructor, on every exit: it forgets the form and empties its text. The settings the user
// changed while printing come back only when the window was accepted.
bool TwwCustomRichEdit::Execute() {
    TwwRichEditForm form(nullptr, *this);
    struct Forget {
        TwwCustomRichEdit& edit;
        TwwRichEditForm& form;
        ~Forget() {
            edit.editorForm_ = nullptr;
            form.RichEdit1->clear();
        }
    } forget{*this, form};
    editorForm_ = &form;
    {
        const rtl::HourGlass hourglass;
        // The memo is loaded before the window, with the hourglass only over the load.
        LoadMemo();
    }
    if (!EditorCaption.isEmpty()) form.SetCaption(EditorCaption);
    const int dpi = form.logicalDpiX();
    // A stored size is the outer size: 8 and 27 come off for the frame.
    if (EditorPosition.Width > 0) form.SetClientWidth(EditorPosition.Width - 8);
    if (EditorPosition.Height > 0) form.SetClientHeight(EditorPosition.Height - 27);
    // Without a screen, a 1024 x 768 area at the origin is assumed.
    const QRect area = form.screen() ? form.screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const int outerWidth = EditorPosition.Width > 0 ? EditorPosition.Width : 610 * dpi / 96;
    const int outerHeight = EditorPosition.Height > 0 ? EditorPosition.Height : 455 * dpi / 96;
    // A stored Left or Top of 1 or more is used as it is; otherwise the window is centred: on a
    // 1920 x 1040 area at 96 dpi with no stored size, (1920 - 610) / 2 = 655 and (1040 - 455) / 2
    // = 292.
    form.move(EditorPosition.Left >= 1 ? EditorPosition.Left : area.left() + (area.width() - outerWidth) / 2,
              EditorPosition.Top >= 1 ? EditorPosition.Top : area.top() + (area.height() - outerHeight) / 2);
    // Prepare fills the window first, so the user's DoInitDialog handler sees the content; the
    // layout comes last, after the handler may have changed options.
    form.OnShow = [&form](QObject*) {
        form.Prepare();
        form.Opener().DoInitDialog(&form);
        form.LayoutWindow();
    };
    DoCreateDialog(&form);
    form.ShowModal();
    const bool ok = form.Accepted();
    DoCloseDialog(&form);
    // The content was already handed back by CloseQuery; here the control is only marked modified.
    if (ok && form.RichEdit1->Modified()) SetModified(true);
    if (ok) {
        // Margins, paper and printer chosen in the window are kept only when it was accepted.
        PrintMargins = form.RichEdit1->PrintMargins;
        SetPrintPageSize(form.RichEdit1->PrintPageSize());
        SetPrinterSetup(form.RichEdit1->PrinterSetup());
    }
    return ok;
}
