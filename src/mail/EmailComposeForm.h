// TEmailComposeForm ("Compose"): the program's own mail composer: recipients with completion from the address book,
// the address panel over the address book and the LDAP directories, subject, attachments, body, and sending.
#pragma once

#include "mail/AddressBookInfo.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Form.h"

#include <memory>
#include <vector>

class TButton;
class TComboBox;
class TData;
class TEdit;
class TLabel;
class TListBox;
class TListView;
class TMainMenu;
class TMemo;
class TMenuItem;
class TOpenDialog;
class TPanel;
class TPopupMenu;
class TStatusBar;
class TStringGrid;
class TTimer;
class TToolBar;
class TToolButton;

class TEmailComposeForm : public TForm {
public:
    explicit TEmailComposeForm(TData& data, QWidget* owner = nullptr);
    ~TEmailComposeForm() override;

    TToolBar* ToolBar;
    TToolButton *SendToolButton, *AddressToolButton, *AttachToolButton;
    TPanel* PanelLeft;
    TButton* SpeedButton1;
    TComboBox* AddressBookComboBox;
    TEdit* SearchEdit;
    TListView* CardListView;
    TButton *AddToButton, *AddCcButton;
    TPanel* PanelRight;
    TPanel* PanelRightTop;
    TStringGrid* EMailGrid;
    TLabel *SubjectLabel, *AttachmentsLabel;
    TEdit* SubjectEdit;
    TListBox* AttachmentListBox;
    TMemo* MessageBody;
    TStatusBar* StatusBar;
    TPopupMenu* PopupMenu;
    TMenuItem *ToItem, *CcItem, *BccItem;
    TPopupMenu* AttachmentPopupMenu;
    TMenuItem *DeleteAttachment, *SelectAllAttachment, *AddAttachment;
    TMainMenu* MainMenu;
    TMenuItem *AddAttachmentItem, *SendMessageItem, *PrintItem, *CloseItem, *ReturnReceiptItem, *AddressBookItem;
    TTimer* Timer;
    TTimer* TimerSearchWindow;
    TOpenDialog* OpenDialog;
    // Made when the window is shown.
    TListBox* CompletionListBox = nullptr;

    TStringList ToList, CcList, BccList, BodyLines;
    QString Suggestion;
    QString TypedPrefix;
    quint8 SearchFlags = 15;
    bool Typing = false;
    bool Sent = false;

    // Four empty rows, "To:" in the first, the caret in its address.
    void ClearRecipients();
    // Writes kind and trimmed address into the current row (growing the grid) and moves down a row.
    void AddRecipient(const QString& kind, const QString& address);
    // Shows the window modally; true when the message was sent.
    bool Execute();

    void CollectAllRecipients();
    void SendMessageItemClick();
    void AddRecipientsToAddressBook(const TStrings& list);
    void AttachFile();
    void DeleteAttachmentClick();
    void RefreshAttachmentList();

    void ShowAddressPanel();
    void FillSources();
    void ClearSearchText();
    void RunPanelSearch();
    // "name <address>", or the address alone without a name.
    static QString FormatRecipient(const QString& name, const QString& address);

    void FormShow();
    void FormClose();
    // Asks before a message typed into the window is thrown away unsent.
    bool MayDiscard();
    void PanelRightTopResize();
    void PanelLeftResize();
    void EMailGridSelectCell(int col, int row, bool& canSelect);
    void EMailGridKeyPress(QChar& key);
    void EMailGridKeyDown(Word& key);
    void TimerTimer();

private:
    void MakeMenus();
    void MakeToolBar();
    void ConnectHandlers();
    void DrawKindCell(int col, int row, const TRect& rect);
    void SetPanelVisible(bool visible);
    void ToItemClick(const QString& kind);
    void EnterPressed();
    void PlaceCompletionList();
    void SearchAddressBook();
    void SearchLDAPServer();
    void AddSelectedCard(const QString& kind);
    void DropUnsentAttachments();
    bool LoadShowAddressWindow() const;
    void SaveShowAddressWindow() const;

    TData& data_;
    std::vector<std::unique_ptr<TAddressBookInfo>> sources_;
    // The files this window put on the outgoing message; taken off again unless it was sent.
    QStringList attached_;
    // Subject and body as the window opened with them: anything else was typed.
    QString shownSubject_, shownBody_;
};
