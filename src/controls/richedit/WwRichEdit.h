// TwwCustomRichEdit: the control library's rich-text memo: its defaults, the engine it runs on, its own popup menu,
// the keys it keeps, streaming of text into it (bounded for grids, RTF falling back to plain text), the values it
// stores in form descriptions, and the keeping of its content while its window is made again.
#pragma once

#include "controls/edit/WwController.h"
#include "controls/edit/WwFrame.h"
#include "controls/richedit/CustomRichEdit.h"
#include "controls/richedit/WwRichEditStrings.h"
#include "controls/richedit/WwRichEditTypes.h"
#include "controls/richedit/WwRichMemoryStream.h"
#include "controls/richedit/WwRichPrintTypes.h"
#include "platform/printcatalog/DeviceMode.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Buttons.h"

#include <QPointer>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class TField;
class TFindDialog;
class TFontDialog;
class TCustomGrid;
class TMenuItem;
class TPopupMenu;
class TReplaceDialog;
class TwwCustomRichEdit;
class TwwRichEditForm;
namespace prn {
class PrintJob;
}  // namespace prn
namespace rtl {
class ValueReader;
class ValueWriter;
}  // namespace rtl

TAVORIN_DECLARE_EXCEPTION(EOutOfResources, Exception)

// The same event type as the grid's link cells.
using TwwURLOpenEvent = std::function<void(QObject* Sender, QString& URLLink, TField* Field, bool& UseDefault)>;
using TwwOnRichEditDlgEvent = std::function<void(TwwCustomRichEdit* Sender, QWidget* Dialog)>;
// A command of the editor window; clearing DoDefault keeps the window's own action from running.
using TwwRichEditMenuEvent = std::function<void(QWidget* Form, TwwCustomRichEdit* RichEdit, bool& DoDefault)>;

// Answers every protected-text change with consent; installed as OnProtectChange while code loads text.
class TRichProtectClass {
public:
    void AllowChange(QObject* Sender, int StartPos, int EndPos, bool& AllowChange);
};

class TwwCustomRichEdit : public TCustomRichEdit {
public:
    explicit TwwCustomRichEdit(QWidget* parent);
    ~TwwCustomRichEdit() override;

    TwwRichEditStrings& Lines() { return lines_; }

    virtual bool GetReadOnly() const { return WindowReadOnly(); }
    virtual void SetReadOnly(bool readOnly) { SetWindowReadOnly(readOnly); }
    bool ReadOnly() const { return GetReadOnly(); }
    // Marks addresses in the text; a left click on one opens it (DoURLOpen, then the desktop's handler).
    bool AutoURLDetect() const { return autoURLDetect_; }
    void SetAutoURLDetect(bool detect);
    // The address the character at position belongs to: its start and length; false when none.
    bool LinkAt(int position, int& start, int& length) const;
    bool AutoSelect = false;
    int MSVersion = 3;
    int GutterWidth = 3;
    bool HideSelection = true;
    bool HideScrollBars = true;
    bool WantNavigationKeys = false;
    TwwRichEditOleOptions OleOptions() const { return oleOptions_; }
    // Makes the window again, as every change of it does.
    void SetOleOptions(TwwRichEditOleOptions options);
    TwwRichEditPopupOptions PopupOptions{rpoPopupEdit, rpoPopupCut,     rpoPopupCopy,         rpoPopupPaste,
                                         rpoPopupFont, rpoPopupBullet,  rpoPopupParagraph,    rpoPopupTabs,
                                         rpoPopupFind, rpoPopupReplace, rpoPopupInsertObject, rpoPopupMSWordSpellCheck};
    TwwRichEditOptions EditorOptions{reoShowSaveExit,     reoShowPrint,     reoShowPageSetup, reoShowFormatBar,
                                     reoShowToolBar,      reoShowStatusBar, reoShowHints,     reoShowRuler,
                                     reoShowInsertObject, reoCloseOnEscape, reoFlatButtons,   reoShowSpellCheck,
                                     reoShowMainMenuIcons};
    QString EditorCaption = QStringLiteral("Edit Rich Text");
    TwwFormPosition EditorPosition;
    TwwMeasurementUnits MeasurementUnits = muInches;
    TwwRichEditWidth EditWidth = rewWindowSize;
    TColor HighlightColor = 65535;
    QString Title;
    TwwEditFrame& Frame() { return frame_; }
    TwwController* Controller() const { return controller_; }
    // Takes the controller's frame and makes the window again.
    void SetController(TwwController* controller);
    // Two buttons of the host form that the editor window shows on its tool bar; assigning one hides it on its own
    // form. A button that is freed is forgotten.
    TSpeedButton* UserSpeedButton1() const { return userSpeedButton1_; }
    void SetUserSpeedButton1(TSpeedButton* button);
    TSpeedButton* UserSpeedButton2() const { return userSpeedButton2_; }
    void SetUserSpeedButton2(TSpeedButton* button);

    TwwURLOpenEvent OnURLOpen;
    TwwOnRichEditDlgEvent OnInitDialog;
    TwwOnRichEditDlgEvent OnCloseDialog;
    TwwOnRichEditDlgEvent OnCreateDialog;

    // 2 for a control made in code; 1 for one read from a form description without "RichEditVersion".
    int RichEditVersion() const { return richEditVersion_; }
    // Seven switches only code changes; index 5 holds the integer 0, the others false.
    std::array<QVariant, 7> CompatSwitches{false, false, false, false, false, 0, false};
    // Code is loading or laying out text: changes do not mark the field modified.
    bool LoadingText = false;
    // The engine library this window runs on ("MSFTEDIT.DLL" or "RICHED20.DLL"), empty for a version-1 window.
    QString LibraryName() const;
    // The window class: "RICHEDIT20A" on a loaded library unless switch 1 forces "RICHEDIT"; version 1 keeps the
    // class library's own "RICHEDIT".
    QString WindowClassName() const;
    // Saves the content, makes the window again and loads the content back.
    void RecreateWnd();

    // ---- the operations descendants replace
    virtual void BeginFieldEdit() {}
    virtual void UpdateFieldData() {}
    virtual bool IsMemoLoaded() const { return true; }
    virtual TField* GetField() const { return nullptr; }
    virtual void DoURLOpen(const QString& URLLink, bool& UseDefault);
    // Streams text in: plain with PlainText, else RTF; Selection replaces only the selection. MaxChunks bounds
    // how many chunks are read (0: no bound). RTF of the whole text that the engine refuses is read again as plain
    // text; a second refusal raises EOutOfResources "Failed to Load Stream".
    virtual void LoadFromStreamLimited(TStream& Stream, bool Selection, int MaxChunks);
    virtual bool IsTransparent() const;
    virtual void LoadMemo() {}
    virtual void CreatePopupItems();
    virtual void CreateDialogs();
    // Opens the editor window on a copy of the content; true when it closed with OK (the content taken back).
    virtual bool Execute();
    // The editor window while it is open.
    TwwRichEditForm* EditorForm() const { return editorForm_; }
    // A new control of this one's own class, for the editor window.
    virtual TwwCustomRichEdit* NewInstance(QWidget* parent) const;
    // Takes the editor's content: a field edit begins and the content goes into the control (and its field).
    virtual void TakeEditorContent(TwwCustomRichEdit& editor);
    // Source's content as RTF into destination (the source's memo loaded first).
    static void CopyRichText(TwwCustomRichEdit& source, TwwCustomRichEdit& destination);
    TwwRichEditMenuEvent OnMenuLoadClick;
    TwwRichEditMenuEvent OnMenuSaveAsClick;
    TwwRichEditMenuEvent OnMenuSaveAndExitClick;
    TwwRichEditMenuEvent OnMenuPrintClick;
    // Embedded objects need the system's object servers, which this system does not have: no item offers it, and
    // asked all the same it shows nothing and answers false.
    virtual bool InsertObjectDialog() { return false; }
    virtual bool SpellCheck() { return true; }
    virtual void DoInitDialog(QWidget* Form);
    virtual void DoCloseDialog(QWidget* Form);
    virtual void DoCreateDialog(QWidget* Form);

    // ---- find and replace (WwRichEditSearch.cpp): the dialogs call back while they are open
    virtual void ShowFindDialog();
    virtual void ShowReplaceDialog();
    // One search step with the find dialog; repeated while its options hold frReplaceAll.
    virtual void FindNextMatch();
    // One search step with the replace dialog, replacing with its replace text.
    virtual void ReplaceNextMatch();
    // Finds FindText from the caret; when found selects it, replaces it and puts the caret after it.
    virtual bool ReplaceText(const QString& FindText, const QString& ReplaceText, TSearchTypes Options);
    virtual int FindTextWithOptions(const QString& Text, int Start, TSearchTypes Options, int Length);
    TFindDialog* FindDialog() const { return findDialog_; }
    TReplaceDialog* ReplaceDialog() const { return replaceDialog_; }
    TFontDialog* FontDialog() const { return fontDialog_; }

    // ---- character formatting (WwRichEditFormat.cpp); sizes in points, clNone leaves the colour
    virtual bool ShowFontDialog();
    void SetSelFont(const QString& Name, int Size, TColor Color, TFontStyles Style);
    void ToggleEffect(TFontStyle Effect, bool On);
    void SetSelFace(const QString& Name);
    // -1 removes the highlight.
    void SetHighlight(TColor Color);
    TColor GetHighlight() const;
    // Deletes the highlight control words from the selection's RTF.
    virtual void RemoveHighlight();

    // ---- units (WwRichEditUnits.cpp): lengths are twips inside; users see inches or centimetres, 2.537 to the
    // inch, written with "''" or " cm"
    QString UnitsToText(double x) const;
    // Steps 0: 8 for inches, 20 for centimetres; x moved away from 0 by 1/(1.5 x Steps), then cut to the grid.
    QString UnitsToTextSnapped(int Steps, double x) const;
    // Trailing blanks, apostrophes and the letters c and m are stripped (the suffix is not read, only dropped);
    // false when the rest is no number.
    bool TryTextToTwips(const QString& text, int& twips) const;
    // Raises EConvertError for a text that is no number.
    int TextToTwips(const QString& text) const;
    double TwipsToUnits(int t) const;

    // ---- paragraphs (WwRichEditParagraph.cpp)
    enum ParagraphMask {
        pmAlignment = 1,
        pmNumbering = 2,
        pmOffset = 4,
        pmRightIndent = 8,
        pmStartIndent = 16,
        pmTabStops = 32,
        pmSpaceBefore = 64,
        pmSpaceAfter = 128,
        pmLineSpacing = 256
    };
    enum ParagraphAlignment { paLeft = 1, paRight = 2, paCenter = 3, paJustify = 4 };
    // A paragraph's format in twips; the line-spacing rule is 0 single, 1 one and a half, 2 double, 3 at least,
    // 4 exactly, 5 multiple (spacing in twentieths of a line).
    struct ParagraphFormat {
        bool Numbering = false;
        int StartIndent = 0;
        int RightIndent = 0;
        int Offset = 0;
        ParagraphAlignment Alignment = paLeft;
        QList<int> Tabs;
        int SpaceBefore = 0;
        int SpaceAfter = 0;
        int LineSpacing = 0;
        int LineSpacingRule = 0;
    };
    static constexpr int kMaxTabStops = 32;
    void GetParagraphIndents(int& StartIndent, int& RightIndent, int& Offset) const;
    // The selection's paragraph; a version-1 control has no spacing.
    ParagraphFormat GetParagraphFormat() const;
    // One format request for the selection's paragraphs with the members of Mask.
    void SetParagraphFormat(int Mask, const QString& AlignmentText, int Rule, int LineSpacing, int SpaceAfter,
                            int SpaceBefore, const QList<int>& Tabs, int TabCount, int StartIndent, int RightIndent,
                            int Offset, bool Numbering);
    // Bullets on: numbering bullet and a hanging indent of 720 twips; off: no numbering.
    void SetBullets(bool On);
    // The paragraph and tabs dialogs; true when confirmed.
    virtual bool ShowParagraphDialog();
    virtual bool ShowTabsDialog();

    // ---- printing (WwRichEditPrint.cpp)
    TwwPrintMargins PrintMargins;
    TwwRTFHeaderFooter PrintHeader;
    TwwRTFHeaderFooter PrintFooter;
    // The job title; the application's title when the control was made.
    QString PrintJobName;
    // Printer pixels; when not empty it replaces the margins.
    QRect PageRect;
    TwwRTFDrawHeaderFooter OnPrintHeader;
    TwwRTFDrawHeaderFooter OnPrintFooter;
    // The paper-size code (the system's paper codes: 1 Letter, 9 A4, 11 A5 ...) written into the printer's settings
    // by Page Setup, and by every job when the text is laid out at the printer's width.
    int PrintPageSize() const { return printPageSize_; }
    void SetPrintPageSize(int size) { printPageSize_ = size; }
    // Text is laid out at the printed page width and there is a printer to take it from.
    bool UsePrinterWidth() const;
    // The printer and its settings (paper, orientation) that Page Setup chose; none: the default printer as it is
    // set up. A printer no longer in the catalogue counts as none.
    const std::optional<prn::DeviceMode>& PrinterSetup() const { return printerSetup_; }
    void SetPrinterSetup(const std::optional<prn::DeviceMode>& setup) { printerSetup_ = setup; }
    // The settings of the printer the control prints on, with its paper applied when UsePrinterWidth holds; none
    // without a reachable printer.
    std::optional<prn::DeviceMode> PrinterMode() const;
    // Writes PrintPageSize into the settings as their paper, sized by the standard size of the code (or the
    // printer's size for a code of its own); a code neither knows leaves the paper as it was.
    void ApplyPaperSize(prn::DeviceMode& mode) const;
    // The body of a page in twips from the printable area's top left: the margins clamped to the sheet, or
    // PageRect when set.
    QRect MarginRect(const prn::PageMetrics& page) const;
    // Prints the whole content as one job titled Caption; a printer that refuses the job is a message.
    virtual void Print(const QString& Caption);
    virtual void DoPrintHeader(const QRect& DrawRect, int PageNumber, QString& LeftText, QString& CenterText,
                               QString& RightText, bool& DoDefault);
    virtual void DoPrintFooter(const QRect& DrawRect, int PageNumber, QString& LeftText, QString& CenterText,
                               QString& RightText, bool& DoDefault);
    // There is no word-processor automation server on this system: a message that says so, false.
    virtual bool PrintWithWordProcessor(const QString& Template);

    // Whether Shift+Insert or Ctrl+V may paste: the edit's own answer, refused when the clipboard holds a picture.
    bool CanPaste() const;
    // The own popup menu's items, separators included.
    struct PopupItems {
        TMenuItem *Edit, *EditLine, *Cut, *Copy, *Paste, *ClipboardLine, *Bold, *Italic, *Underline, *StyleLine, *Font,
            *Bullet, *Paragraph, *Tabs, *FormatLine, *Find, *Replace, *FindLine, *InsertObject, *SpellCheck;
    };
    TPopupMenu* OwnPopupMenu() const { return popup_; }
    const PopupItems& PopupMenuItems() const { return items_; }
    // Sets the items' visibility, separators, enabled states and checks as the menu opens.
    void PopupMenuPopup();
    // Takes the popup captions from the library's texts; an invisible control hides its window.
    virtual void Loaded();

    // ---- form descriptions: "RichEditVersion" and, for a control without a field, "Data"
    void WriteDefinedProperties(rtl::ValueWriter& writer);
    // Reads one defined value; false for a name that is not one of them.
    bool ReadDefinedProperty(const QString& name, rtl::ValueReader& reader);
    // Reads a description: read gives the published values (lines of an older description among them) and calls
    // ReadDefinedProperty for the others.
    void ReadState(const std::function<void()>& read);

    bool WantsKey(Word key, TShiftState shift) const override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(QChar& key) override;
    void DoEnter() override;
    void DoExit() override;

protected:
    // The content saved while the window is made again.
    TwwRichMemoryStream& SavedStream() { return savedStream_; }
    virtual bool DataFieldAssigned() const { return false; }
    // SetParagraphFormat without starting an edit of the field (code laying out loaded text).
    void ApplyParagraphFormat(int Mask, const QString& AlignmentText, int Rule, int LineSpacing, int SpaceAfter,
                              int SpaceBefore, const QList<int>& Tabs, int TabCount, int StartIndent, int RightIndent,
                              int Offset, bool Numbering);
    // The grid the control sits in (an in-place control); null when none.
    TCustomGrid* ParentGrid() const;
    // Gives a key to the grid the control sits in (the grid takes the focus); false outside a grid.
    bool GiveKeyToGrid(Word key, TShiftState shift);
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void Change() override;
    bool focused_ = false;

private:
    TMenuItem* AddItem(const std::function<void()>& click = {});
    void SetPopupCaptions();
    // Underlines the addresses found in the text.
    void MarkLinks();
    void SearchStep(TFindDialog& dialog, bool replace, const QString& replacement);
    void FindNotification(TFindDialog& dialog);
    void ReplaceNotification();
    void SetRichEditVersion(int version);
    // The pages of one job; the print system's reason when a page cannot begin.
    QString PrintPages(prn::PrintJob& job, const prn::DeviceMode& mode);
    void LoadSavedContent();

    TwwRichEditStrings lines_{*this};
    int printPageSize_ = 1;
    std::optional<prn::DeviceMode> printerSetup_;
    TwwController* controller_ = nullptr;
    QPointer<TSpeedButton> userSpeedButton1_;
    QPointer<TSpeedButton> userSpeedButton2_;
    TwwEditFrame frame_{this};
    bool autoURLDetect_ = false;
    bool linkPressed_ = false;
    TwwRichEditOleOptions oleOptions_{reoAdjustPopupMenu};
    int richEditVersion_ = 2;
    bool dataRead_ = false;
    TwwRichMemoryStream savedStream_;
    bool streamSaved_ = false;
    TPopupMenu* popup_ = nullptr;
    PopupItems items_{};
    TFindDialog* findDialog_ = nullptr;
    TReplaceDialog* replaceDialog_ = nullptr;
    TFontDialog* fontDialog_ = nullptr;
    QString lastSearchText_;
    int searchStart_ = 0;
    bool wrapped_ = false;
    bool savedHideSelection_ = true;
    TwwRichEditForm* editorForm_ = nullptr;
};

namespace controls {

// A text of the library's texts, or the named fallback when it is empty.
inline QString OrDefault(const QString& text, const char* fallback) {
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

// The RTF without its highlight control words (each with its number and one following blank); a literal
// "\\highlight" of the text stays.
QByteArray WithoutHighlight(const QByteArray& rtf);

}  // namespace controls
