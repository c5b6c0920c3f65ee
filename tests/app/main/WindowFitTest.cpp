// Every window of the program and of its libraries on a small screen at a large scale, also the dialogs built while
// it runs and windows grown while shown: it fits the screen's available area, and its command buttons (those of
// its row or column of them, too) show whole without scrolling.
#include "admin/AboutForm.h"
#include "admin/AddResourcePages.h"
#include "admin/BackupRecommendation.h"
#include "admin/CheckDatabaseForm.h"
#include "admin/CustomFieldsForm.h"
#include "admin/DataQuery.h"
#include "admin/DatabaseInfoForm.h"
#include "admin/DatabasePropertiesForm.h"
#include "admin/DeleteAndPurgeForm.h"
#include "admin/EditFeatureForm.h"
#include "admin/EditGroupForm.h"
#include "admin/EditResourceForm.h"
#include "admin/ExportData.h"
#include "admin/ImportData.h"
#include "admin/ListSelectionForm.h"
#include "admin/NewDatabasePages.h"
#include "admin/SetDatabasePasswordForm.h"
#include "admin/UserListForm.h"
#include "app/main/BookingListForm.h"
#include "app/main/BookingViewsFixture.h"
#include "app/main/ColumnSizeForm.h"
#include "app/main/SplashForm.h"
#include "app/main/UserSettingsForm.h"
#include "booking/Availability.h"
#include "booking/BookingCustomizationForm.h"
#include "booking/BookingForm.h"
#include "booking/BookingFormShowGroup.h"
#include "booking/BookingOptionsForms.h"
#include "booking/DeletedBookingsForm.h"
#include "booking/FindDeletedForm.h"
#include "booking/FindForm.h"
#include "booking/FindHistoryForm.h"
#include "booking/FindSearchDateForm.h"
#include "booking/GroupBooking.h"
#include "booking/HistoryForm.h"
#include "booking/RepeatBooking.h"
#include "booking/TaskEditForm.h"
#include "controls/dialogs/WwFilterDialog.h"
#include "controls/dialogs/WwFilterDlg.h"
#include "controls/dialogs/WwLookupDlg.h"
#include "controls/dialogs/WwRecordViewDialog.h"
#include "controls/dialogs/WwSearchDialog.h"
#include "controls/dialogs/WwTable.h"
#include "controls/edit/WwLocateDlg.h"
#include "controls/grid/WwMemoDialog.h"
#include "controls/richedit/WwDBRichEdit.h"
#include "controls/richedit/WwFindDialogs.h"
#include "controls/richedit/WwPageSetupDialog.h"
#include "controls/richedit/WwRichEditForm.h"
#include "controls/richedit/WwRichParagraphDialogs.h"
#include "data/forms/PasswordForms.h"
#include "data/forms/UpgradeConfirmForm.h"
#include "mail/AddressBookCardForm.h"
#include "mail/AddressBookForm.h"
#include "mail/EmailComposeForm.h"
#include "mail/EmailDulvexInfoForm.h"
#include "mail/EmailSettingsPages.h"
#include "mail/EmailStatusForm.h"
#include "mail/ImportAddressBookWizard.h"
#include "mail/LDAPServerPropertiesForm.h"
#include "platform/print/PrintDialog.h"
#include "platform/print/PrinterPropertiesForm.h"
#include "platform/print/RvPlainPreview.h"
#include "platform/print/RvStatusWindow.h"
#include "platform/print/RvSystem.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/CommandBand.h"
#include "platform/ui/ModalRunner.h"
#include "reportengine/core/EngineComponent.h"
#include "reportengine/core/ppAutoSearchField.h"
#include "reportengine/dialogs/ppAutoSearchDialog.h"
#include "reportengine/dialogs/ppCDlg.h"
#include "reportengine/dialogs/ppNoDataDlg.h"
#include "reportengine/dialogs/ppPDlg.h"
#include "reportengine/dialogs/ppTmplDlg.h"
#include "reportengine/viewer/ppPrintPreview.h"
#include "reportengine/viewer/ppTextSearchSettingsDialog.h"
#include "reports/PageSetupForm.h"
#include "reports/PrintSetupDialog.h"
#include "reports/PrintTasksDialog.h"
#include "reports/RBPrintPreview.h"
#include "reports/RavePrinterSetupDialog.h"
#include "reports/ReportClientDatasetFilterForm.h"
#include "reports/ReportFilterSplashForm.h"
#include "reports/ReportManageForm.h"
#include "reports/ReportSaveForm.h"
#include "reports/Reports.h"
#include "reports/RvPreviewForm.h"
#include "support/InView.h"
#include "support/TextFit.h"
#include "util/DvCheckUpdates.h"
#include "util/DvLog.h"
#include "util/Updates.h"

#include <gtest/gtest.h>
#include <QAbstractScrollArea>
#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

namespace {

using testing_env::InView;

// The screens: 1366 x 768 pixels at a scale factor of 2 and of 1.5, in the windows' own pixels.
struct Screen {
    const char* what;
    // The area is the physical screen divided by the scale factor: 1366 / 2 = 683 and 768 / 2 =
    // 384, while at 1.5 the width 1366 / 1.5 = 910.67 is cut down to 910 and the height 768 / 1.5
    // is exactly 512.
    QRect area;
};
// Each test that fits windows walks this array in order, so every window is checked first on the
// smaller area and then on the larger one.
const Screen kScreens[] = {
    {"1366 x 768 at twice the scale", {0, 0, 683, 384}},
    {"1366 x 768 at one and a half times the scale", {0, 0, 910, 512}},
};

// The buttons that answer or leave a window: those with a modal result, Default or Cancel, and those named so.
bool IsCommand(const TButton& button) {
    // A caption must match one of these words whole after it is cleaned, not merely contain it:
    // "Next >" counts, while "Close All" and "Okay" do not.
    static const QStringList words = {"ok",   "cancel", "close", "help", "finish", "next",
                                      "prev", "back",   "yes",   "no",   "apply",  "done"};
    QString caption = button.Caption().toLower();
    // The ampersand goes, and then every character that is not a lowercase letter or a space, so
    // "< &Back" becomes " back" and trims to "back".
    caption.remove(QLatin1Char('&'));
    caption.remove(QRegularExpression(QStringLiteral("[^a-z ]")));
    // Any one of the four grounds is enough, so a plain "Help" button with no modal result, not
    // Default and not Cancel, is still held to being in view.
    return button.ModalResult() != mrNone || button.Default() || button.Cancel() || words.contains(caption.trimmed());
}

// The controls the window shows outside any other control, where they show in the window: its client area's and
// those of its band of command buttons when it scrolls.
std::vector<QWidget*> OutermostControls(TForm& form) {
    std::vector<QWidget*> controls;
    // Every descendant widget at any depth is visited, but only TControl ones that would show if
    // the form showed are weighed.
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        if (!dynamic_cast<TControl*>(widget) || !widget->isVisibleTo(&form)) continue;
        // Only TControl ancestors count: a control whose parents up to the form are all plain Qt
        // widgets is still outermost, while one with any TControl above it is reached instead
        // through that control's children in BandButtons.
        bool outermost = true;
        for (QWidget* w = widget->parentWidget(); w && w != &form; w = w->parentWidget())
            outermost = outermost && !dynamic_cast<TControl*>(w);
        if (outermost) controls.push_back(widget);
    }
    return controls;
}

// Where a control shows in its window: a scroller's view cuts off what lies beyond it.
QRect ShownPlace(const QWidget& control, const TForm& form) {
    // Starts from the control's whole rectangle in form coordinates, mapped through every parent
    // between it and the form.
    QRect shown(control.mapTo(&form, QPoint(0, 0)), control.size());
    // Each scroll area above the control clips the rectangle to its own; a control 30 high at y
    // 300 in a scroll area at y 200 that is 120 high keeps y 300 to 319, 20 high.
    for (const QWidget* w = control.parentWidget(); w && w != &form; w = w->parentWidget())
        if (dynamic_cast<const QAbstractScrollArea*>(w)) shown &= QRect(w->mapTo(&form, QPoint(0, 0)), w->size());
    // A control scrolled wholly out of a scroller gives an empty rectangle, which BandButtons then
    // skips.
    return shown;
}

// The buttons of the window's row or column of command buttons as it shows, whatever their captions: Print or
// Preview beside Ok is to be reached as much as Ok.
std::vector<TButton*> BandButtons(TForm& form) {
    // The two vectors stay parallel, index for index, so a piece found in the band leads back to
    // its control at the same position.
    std::vector<QWidget*> shown;
    std::vector<ui::BandPiece> pieces;
    for (QWidget* control : OutermostControls(form)) {
        const QRect place = ShownPlace(*control, form);
        // Controls with nothing left to show are dropped before the band is sought, so they
        // neither shape the band nor join it.
        if (place.isEmpty()) continue;
        shown.push_back(control);
        // Each piece carries the clipped rectangle, not the control's full one, and whether
        // ui::HoldsCommands says the control holds commands.
        pieces.push_back({place, ui::HoldsCommands(*control)});
    }
    // The band is sought from the shown pieces and the form's client size alone; the form's
    // position and frame play no part here.
    const ui::CommandBand band = ui::FindCommandBand(pieces, form.size());
    // A piece is in a bottom band when its top is at or below band.cut, and in a right band when
    // its left is at or past band.cut and its top lies above band.depth; for any other edge
    // nothing is in the band and no buttons are returned.
    const auto inBand = [&band](const QRect& r) {
        if (band.edge == ui::BandEdge::Bottom) return r.top() >= band.cut;
        return band.edge == ui::BandEdge::Right && r.left() >= band.cut && r.top() < band.depth;
    };
    std::vector<TButton*> buttons;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // The test uses the clipped rectangle, so where a scroller cuts off a control's top, the
        // control's visible top decides.
        if (!inBand(pieces[i].rect)) continue;
        // A band control can be a button itself or hold buttons at any depth; the search runs over
        // QPushButton, so each one found must also be a TButton and would show with the form.
        if (auto* button = dynamic_cast<TButton*>(shown[i])) buttons.push_back(button);
        for (QPushButton* b : shown[i]->findChildren<QPushButton*>())
            if (auto* button = dynamic_cast<TButton*>(b); button && button->isVisibleTo(&form))
                buttons.push_back(button);
    }
    return buttons;
}

// Its frame (a title bar and borders unless it has none) inside the area, and every command button it shows whole
// in its window.
void ExpectFits(TForm& form, const QRect& area) {
    // A bordered window is taken to have 4 pixels on the left, right and bottom and 20 on top for
    // its title bar; a window of bsNone is measured by its size alone.
    const QMargins frame = form.BorderStyle() == bsNone ? QMargins() : QMargins(4, 20, 4, 4);
    // A window's position is its frame's.
    const QRect outer(form.pos(), form.size().grownBy(frame));
    // A 600 x 340 window at 40,10 has a 608 x 364 frame that reaches x 647 and y 373, inside 683 x
    // 384; the same window at 40,30 would reach y 393 and fail.
    EXPECT_TRUE(area.contains(outer)) << "the frame " << outer.x() << ',' << outer.y() << ' ' << outer.width() << 'x'
                                      << outer.height();
    // Band buttons count whatever their captions; the loop below adds any button in the form that
    // IsCommand accepts, so a Cancel deep in a page is checked too, and a band button can come
    // twice.
    std::vector<TButton*> commands = BandButtons(form);
    for (QPushButton* b : form.findChildren<QPushButton*>())
        if (auto* button = dynamic_cast<TButton*>(b); button && button->isVisibleTo(&form) && IsCommand(*button))
            commands.push_back(button);
    // Sorting by address puts repeats side by side for std::unique, so each button is checked and
    // reported once.
    std::sort(commands.begin(), commands.end());
    commands.erase(std::unique(commands.begin(), commands.end()), commands.end());
    // InView decides each button; the failure quotes the raw caption, ampersand and all.
    for (TButton* button : commands)
        EXPECT_TRUE(InView(*button)) << '"' << button->Caption().toStdString() << "\" is not in view";
}

// gtest makes a new fixture for each test, so the main window and everything kept last for one
// test only.
class WindowFit : public testing_env::BookingViewsTest {
public:
    // The table's entries make their windows over these.
    using BookingViewsTest::data;
    using BookingViewsTest::lookup;

    // The main window over the database file, which the other windows read.
    WindowFit() : main(Open()) {}

    // Keeps what a window needs alive until the test ends.
    template <class T>
    T& Keep(T* object) {
        // Erasing the type lets objects of any kind share one list, while each deleter casts back
        // to T so T's own destructor runs.
        kept_.push_back(std::shared_ptr<void>(object, [](void* p) { delete static_cast<T*>(p); }));
        // Hands back a reference, not ownership: callers must not delete what they get.
        return *object;
    }
    template <class T>
    T& KeepEngine(T* object) {
        // As Keep, but the engine's objects are freed through reportengine::EngineObjectDeleter
        // instead of a plain delete.
        kept_.push_back(
            std::shared_ptr<void>(object, [](void* p) { reportengine::EngineObjectDeleter()(static_cast<T*>(p)); }));
        return *object;
    }
    // Each call makes a new rich edit over the fixture's main window, so the editor, page setup,
    // paragraph and tab cases each get their own.
    TwwDBRichEdit& RichEdit() { return Keep(new TwwDBRichEdit(main.get())); }

    // The report engine's search before a report runs, over as many criteria of long names as make it widest,
    // one of them a range.
    TForm& AutoSearch() {
        // The fields are kept rather than owned here, so the pointers handed to the dialog stay
        // valid after this function returns.
        std::vector<TppAutoSearchField*> fields;
        for (int i = 0; i < 4; ++i) {
            auto& field = KeepEngine(new TppAutoSearchField(nullptr));
            field.SetFieldName(QStringLiteral("A criterion of a rather long name %1").arg(i));
            // Field 0 is a date range under soBetween, field 1 is the only mandatory one, and
            // fields 2 and 3 are string lists under soInList; the number in each name keeps the
            // four distinct.
            field.SetDataType(i == 0 ? dtDate : dtString);
            field.SetSearchOperator(i == 0 ? soBetween : soInList);
            field.SetMandatory(i == 1);
            fields.push_back(&field);
        }
        auto& dialog = KeepEngine(new TppAutoSearchDialog(nullptr));
        dialog.SetAutoSearchFields(fields);
        // Runs only after SetAutoSearchFields, so the fields are in place when the controls are
        // made.
        dialog.CreateControls();
        // The window belongs to the kept dialog; the entry that calls this wraps it in a
        // unique_ptr that ShowAndCheck releases when the window has a parent or is a TppForm.
        return *dialog.FormWindow();
    }

    // Declared before kept_, so it is destroyed after it: the rich edits made over this window go
    // first.
    std::unique_ptr<TMainForm> main;
    // Holds every kept object until the fixture is destroyed at the end of the test.
    std::vector<std::shared_ptr<void>> kept_;
};

// A window of the program, made for the test and not yet shown.
struct WindowCase {
    // Names the window in the failure trace.
    const char* what;
    // Makes a new window each call, reading the fixture for data, lookup or kept helpers; each
    // pass of a test calls it once.
    std::function<std::unique_ptr<TForm>(WindowFit& w)> make;
};

// Every window of the program and of its libraries that is not built while the program runs.
const std::vector<WindowCase>& ProgramWindows() {
    // Built on the first call and kept for the program's life; the lambdas capture nothing and
    // take the fixture as an argument, so one table serves every test and every pass.
    static const std::vector<WindowCase> windows = {
        {"the About window", [](WindowFit&) { return std::make_unique<TAboutForm>([](const QString&) {}); }},
        {"the add resource wizard's name page", [](WindowFit&) { return std::make_unique<TAddResourceWizardForm>(); }},
        {"the add resource wizard's features page",
         [](WindowFit&) { return std::make_unique<TAddResourceFeaturesWizardForm>(); }},
        {"the add resource wizard's groups page",
         [](WindowFit&) { return std::make_unique<TAddResourceGroupsWizardForm>(); }},
        {"the add resource wizard's last page",
         [](WindowFit&) { return std::make_unique<TAddResourceCompletedWizardForm>(); }},
        {"the backup recommendation", [](WindowFit&) { return std::make_unique<TBackupRecommendationForm>(); }},
        {"Check Database", [](WindowFit& w) { return std::make_unique<TCheckDatabaseForm>(w.data); }},
        {"Custom Fields", [](WindowFit& w) { return std::make_unique<TCustomFieldsForm>(w.data); }},
        {"the SQL window", [](WindowFit& w) { return std::make_unique<TDataQueryForm>(w.data); }},
        {"Database Information", [](WindowFit& w) { return std::make_unique<TDatabaseInfoForm>(w.data); }},
        {"Database Properties",
         [](WindowFit& w) { return std::make_unique<TDatabasePropertiesForm>(w.data, *w.lookup); }},
        {"Delete and Purge", [](WindowFit& w) { return std::make_unique<TDeleteAndPurgeForm>(w.data); }},
        {"the feature editor", [](WindowFit& w) { return std::make_unique<TEditFeatureForm>(w.data, *w.lookup); }},
        {"the group editor", [](WindowFit& w) { return std::make_unique<TEditGroupForm>(w.data, *w.lookup); }},
        {"the resource editor", [](WindowFit& w) { return std::make_unique<TEditResourceForm>(w.data, *w.lookup); }},
        {"Export", [](WindowFit& w) { return std::make_unique<TExportForm>(w.data, testing_env::kViewsDay); }},
        {"Import", [](WindowFit& w) { return std::make_unique<TImportForm>(w.data, *w.lookup); }},
        {"the list selection", [](WindowFit&) { return std::make_unique<TListSelectionForm>(); }},
        {"the new database wizard's name page", [](WindowFit&) { return std::make_unique<TNewNameWizardForm>(); }},
        {"the new database wizard's password page",
         [](WindowFit&) { return std::make_unique<TNewPasswordWizardForm>(); }},
        {"the new database wizard's security page",
         [](WindowFit&) { return std::make_unique<TNewSecurityWizardForm>(); }},
        {"the new database wizard's user access page",
         [](WindowFit&) { return std::make_unique<TNewUserAccessWizardForm>(); }},
        {"Set Database Password", [](WindowFit&) { return std::make_unique<TSetDatabasePasswordForm>(true); }},
        {"the user list", [](WindowFit& w) { return std::make_unique<TUserListForm>(w.data); }},
        {"the booking list",
         [](WindowFit& w) {
             // Only the lookup service is filled in, and the list has no parent.
             TBookingListServices services;
             services.Lookup = w.lookup.get();
             return std::make_unique<TBookingListForm>(nullptr, w.data, std::move(services));
         }},
        {"the column size", [](WindowFit&) { return std::make_unique<TColumnSizeForm>(); }},
        {"the main window",
         [](WindowFit& w) {
             // A second main window, apart from the fixture's own, filled in only with the lookup
             // service.
             TMainWindowServices services;
             services.Lookup = w.lookup.get();
             return std::make_unique<TMainForm>(w.data, std::move(services));
         }},
        {"the splash window", [](WindowFit&) { return std::make_unique<TSplashForm>(); }},
        {"User Settings", [](WindowFit&) { return std::make_unique<TUserSettingsForm>(nullptr, false); }},
        {"Availability", [](WindowFit& w) { return std::make_unique<TAvailabilityForm>(nullptr, w.data, *w.lookup); }},
        {"the booking information's view options",
         [](WindowFit&) { return std::make_unique<TBookingInfoViewCustomizeForm>(nullptr); }},
        {"the booking window", [](WindowFit& w) { return std::make_unique<TBookingForm>(nullptr, w.data, *w.lookup); }},
        {"the booking's group", [](WindowFit&) { return std::make_unique<TShowGroupForm>(); }},
        {"the booking information's e-mail options",
         [](WindowFit&) { return std::make_unique<TBookingInfoEmailOptionsForm>(nullptr); }},
        {"the booking information's print options",
         [](WindowFit&) { return std::make_unique<TBookingInfoPrintOptionsForm>(nullptr); }},
        {"Deleted Bookings", [](WindowFit& w) { return std::make_unique<TDeletedBookingsForm>(nullptr, w.data); }},
        {"Find Deleted", [](WindowFit& w) { return std::make_unique<TFindDeletedForm>(nullptr, w.data); }},
        {"Search Bookings", [](WindowFit& w) { return std::make_unique<TFindForm>(nullptr, w.data); }},
        {"Find in History", [](WindowFit& w) { return std::make_unique<TFindHistoryForm>(nullptr, w.data); }},
        {"the search's date", [](WindowFit&) { return std::make_unique<TSearchDateForm>(); }},
        {"the group booking",
         [](WindowFit& w) { return std::make_unique<TGroupBookingForm>(nullptr, w.data, *w.lookup); }},
        {"History", [](WindowFit& w) { return std::make_unique<THistoryForm>(nullptr, w.data); }},
        {"the repeat window",
         [](WindowFit& w) {
             // Made over the fixture's bookings table, as the growth test below makes it.
             return std::make_unique<TRepeatBookingForm>(nullptr, w.data, *w.lookup, w.data.BookingsTable);
         }},
        {"the task window",
         [](WindowFit& w) { return std::make_unique<TTaskEditForm>(nullptr, w.data, w.lookup.get()); }},
        {"the filter's summary", [](WindowFit&) { return std::make_unique<TwwFilterDialogView>(nullptr); }},
        {"the rich text editor", [](WindowFit& w) { return std::make_unique<TwwRichEditForm>(nullptr, w.RichEdit()); }},
        {"the rich text editor's Find", [](WindowFit&) { return std::make_unique<TFindReplaceForm>(nullptr, false); }},
        {"the rich text editor's Replace",
         [](WindowFit&) { return std::make_unique<TFindReplaceForm>(nullptr, true); }},
        {"the rich text editor's page setup",
         [](WindowFit& w) { return std::make_unique<TwwPageSetupForm>(nullptr, w.RichEdit(), prn::DeviceMode{}); }},
        {"the rich text editor's Print", [](WindowFit&) { return std::make_unique<prn::TPrintDialogForm>(nullptr); }},
        {"the printer's properties",
         [](WindowFit&) {
             // Built from a default-constructed device mode and default-constructed driver
             // capabilities.
             return std::make_unique<prn::TPrinterPropertiesForm>(nullptr, prn::DeviceMode{},
                                                                  prn::DriverCapabilities{});
         }},
        {"the rich text editor's paragraph",
         [](WindowFit& w) { return std::make_unique<TwwRichParagraphDialog>(nullptr, w.RichEdit()); }},
        {"the rich text editor's tabs",
         [](WindowFit& w) { return std::make_unique<TwwRichTabDialog>(nullptr, w.RichEdit()); }},
        {"the password window", [](WindowFit&) { return std::make_unique<TPasswordForm>(); }},
        {"the database password window", [](WindowFit&) { return std::make_unique<TDatabasePasswordForm>(); }},
        {"the upgrade confirmation",
         [](WindowFit&) { return std::make_unique<TUpgradeConfirmForm>(nullptr, [] { return true; }); }},
        {"the address card", [](WindowFit&) { return std::make_unique<TAddressBookCardForm>(); }},
        {"the address book", [](WindowFit& w) { return std::make_unique<TAddressBookForm>(w.data); }},
        {"Compose", [](WindowFit& w) { return std::make_unique<TEmailComposeForm>(w.data); }},
        {"the mail program's information", [](WindowFit&) { return std::make_unique<TEmailDulvexInfoForm>(); }},
        {"the e-mail settings' client page",
         [](WindowFit&) { return std::make_unique<TEmailSettingsClientWizardForm>(); }},
        {"the e-mail settings' identity page",
         [](WindowFit&) { return std::make_unique<TEmailSettingsIdentityWizardForm>(); }},
        {"the e-mail settings' server page",
         [](WindowFit&) { return std::make_unique<TEmailSettingsServerWizardForm>(); }},
        {"the e-mail settings' messages page",
         [](WindowFit&) { return std::make_unique<TEmailSettingsMessagesWizardForm>(); }},
        {"the e-mail settings' test page", [](WindowFit&) { return std::make_unique<TEmailSettingsTestWizardForm>(); }},
        {"the send status", [](WindowFit&) { return std::make_unique<TEmailStatusForm>(); }},
        {"the address book import's kind page",
         [](WindowFit&) { return std::make_unique<TImportAddressBookTypeWizardForm>(); }},
        {"the address book import's name page",
         [](WindowFit&) { return std::make_unique<TImportAddressBookNameWizardForm>(); }},
        {"the directory server's properties", [](WindowFit&) { return std::make_unique<TLDAPServerPropertiesForm>(); }},
        {"the second engine's status",
         [](WindowFit&) { return std::make_unique<prn::RvStatusWindow>(QStringLiteral("Status")); }},
        {"the second engine's plain preview",
         [](WindowFit& w) { return std::make_unique<prn::RvPlainPreview>(w.Keep(new TRvSystem)); }},
        {"the second engine's preview",
         [](WindowFit& w) { return std::make_unique<TRvPreviewForm>(w.Keep(new TRvSystem)); }},
        {"the second engine's printer setup",
         [](WindowFit& w) { return std::make_unique<TRavePrinterSetupDialog>(w.Keep(new TRvSystem)); }},
        {"the engine's cancel window",
         [](WindowFit& w) { return std::unique_ptr<TForm>(w.KeepEngine(new TppCancelDialog(nullptr)).FormWindow()); }},
        {"the engine's no data window",
         [](WindowFit& w) { return std::unique_ptr<TForm>(w.KeepEngine(new TppNoDataDialog(nullptr)).FormWindow()); }},
        {"the engine's print dialog",
         [](WindowFit& w) { return std::unique_ptr<TForm>(w.KeepEngine(new TppPrintDialog(nullptr)).FormWindow()); }},
        {"the engine's template dialog",
         [](WindowFit& w) {
             // The template dialog is kept as an engine object; only its window goes to the check.
             return std::unique_ptr<TForm>(w.KeepEngine(new TppTemplateDialog(nullptr)).FormWindow());
         }},
        {"the engine's template error",
         [](WindowFit& w) {
             return std::unique_ptr<TForm>(w.KeepEngine(new TppTemplateErrorDialog(nullptr)).FormWindow());
         }},
        {"the engine's search", [](WindowFit& w) { return std::unique_ptr<TForm>(&w.AutoSearch()); }},
        {"the engine's preview",
         [](WindowFit& w) { return std::unique_ptr<TForm>(w.KeepEngine(new TppPrintPreview(nullptr)).FormWindow()); }},
        {"the engine's text search settings",
         [](WindowFit& w) {
             return std::unique_ptr<TForm>(w.KeepEngine(new TppTextSearchSettingsDialog(nullptr)).FormWindow());
         }},
        {"the program's preview",
         [](WindowFit& w) { return std::unique_ptr<TForm>(w.KeepEngine(new TRBPrintPreview(nullptr)).FormWindow()); }},
        {"Page Setup", [](WindowFit&) { return std::make_unique<TPageSetupForm>(); }},
        {"Print Setup", [](WindowFit&) { return std::make_unique<TPrintSetupDialog>(); }},
        {"Print Tasks", [](WindowFit&) { return std::make_unique<TPrintTasksDialog>(); }},
        {"the report's client filter",
         [](WindowFit& w) { return std::make_unique<TReportClientDatasetFilterForm>(w.data.ADOConnection); }},
        {"the report filter's splash", [](WindowFit&) { return std::make_unique<TReportFilterSplashForm>(); }},
        {"Manage Reports", [](WindowFit& w) { return std::make_unique<TReportManageForm>(w.data); }},
        {"Save Report", [](WindowFit& w) { return std::make_unique<TReportSaveForm>(w.data); }},
        {"the report chooser",
         [](WindowFit& w) {
             // CurrentDate is set to testing_env::kViewsDay, the day the Export entry also uses,
             // before the chooser is shown.
             auto chooser = std::make_unique<TReportsForm>(w.data, *w.lookup);
             chooser->CurrentDate = testing_env::kViewsDay;
             return chooser;
         }},
        {"Check for Updates",
         [](WindowFit& w) {
             // The window gets only a pointer to the checker, so the checker is kept for the whole
             // test; its Key is set before the window is made.
             auto& checker = w.Keep(new TDvCheckUpdates(nullptr));
             checker.Key = QStringLiteral("Updates");
             return std::make_unique<TUpdatesForm>(nullptr, &checker);
         }},
    };
    return windows;
}

// Shows the window as made, checks it and hides it.
void ShowAndCheck(WindowFit& fixture, const WindowCase& window, const std::function<void(TForm&)>& check) {
    // A new window each call, so one checked on the first screen starts afresh on the second.
    std::unique_ptr<TForm> form = window.make(fixture);
    // Shown before the check, since both checks look at the window as it shows, its position and
    // visibility included.
    form->Show();
    check(*form);
    // Hidden before it is freed or released, so a released window does not stay on screen into the
    // next case.
    form->Hide();
    // An engine's window belongs to its dialog.
    if (form->parent() || dynamic_cast<TppForm*>(form.get())) form.release();
}

}  // namespace

// Two passes over every window, one per screen.
TEST_F(WindowFit, EveryWindowFitsASmallScreenAtALargeScaleWithItsCommandButtonsInView) {
    for (const Screen& screen : kScreens) {
        // Assigned before the windows of the pass are made, and left at the last screen's area
        // when the test ends.
        ui::FittingAreaOverride() = screen.area;
        for (const WindowCase& window : ProgramWindows()) {
            SCOPED_TRACE(std::string(window.what) + " on " + screen.what);
            // The same area goes to the override and to the check, so each window is judged
            // against the area it was given.
            ShowAndCheck(*this, window, [&screen](TForm& form) { ExpectFits(form, screen.area); });
        }
    }
}

TEST_F(WindowFit, EveryWindowShowsItsTextsWholeAndNoControlOverAnotherAtEachFont) {
    // AtEachTestFont runs the whole loop once per font, so every window is made anew at each font;
    // no screen area is assigned in this test.
    testing_env::AtEachTestFont([this] {
        for (const WindowCase& window : ProgramWindows()) {
            SCOPED_TRACE(window.what);
            // Only whole texts and overlaps are checked here, not the fit to a screen.
            ShowAndCheck(*this, window, [](TForm& form) { testing_env::ExpectTextsWhole(form); });
        }
    });
}

// A dialog the program builds while it runs, and shows modally under the name its window has.
struct DialogCase {
    // Names the dialog in the trace.
    const char* what;
    // The object name the runner waits for; the two log cases share "LogDialog", and the search
    // and the lookup share "wwLookupDlg".
    const char* window;
    // Builds the dialog and runs it; the check is made in the runner's callback while the dialog
    // shows.
    std::function<void(WindowFit& w)> run;
};

TEST_F(WindowFit, EveryDialogBuiltAtRunTimeFitsASmallScreenAtALargeScaleWithItsCommandButtonsInView) {
    // The data-aware dialogs over the bookings as the program's grids show them, with a text field and a memo.
    TwwTable bookings;
    // A real table over the fixture's connection, opened on the StartDateTime index before any
    // dialog reads it.
    bookings.SetConnection(&data.ADOConnection);
    bookings.SetTableName(QStringLiteral("Bookings"));
    bookings.SetIndexName(QStringLiteral("StartDateTime"));
    bookings.Open();
    // One data source over the table serves the filter, locate, record view and memo; the search
    // and the lookup take the table itself.
    TDataSource source;
    source.SetDataSet(&bookings);
    // Built in this test's own scope, so the lambdas may capture source and bookings by reference.
    const DialogCase dialogs[] = {
        {"the system information log", "LogDialog", [](WindowFit&) { TDvLogSystemInfoDialog().Execute(); }},
        {"the exception log", "LogDialog",
         [](WindowFit&) {
             // Runs with a caption, an exception whose message is "disk full", and a name to fill
             // the log.
             TDvLogExceptionDialog().Execute(QStringLiteral("Exception Log"), std::runtime_error("disk full"),
                                             QStringLiteral("Tavorin"));
         }},
        {"the filter", "wwFilterDlg",
         [&source](WindowFit&) {
             TwwFilterDialog filter;
             filter.SetDataSource(&source);
             // Six options are on at once, OK and Cancel among them, so the dialog has command
             // buttons to check.
             filter.Options = {fdShowNonMatching, fdShowOKCancel,      fdShowViewSummary,
                               fdShowFieldOrder,  fdShowValueRangeTab, fdShowCaseSensitive};
             filter.Execute();
         }},
        {"the locate", "wwLocateDlg",
         [&source](WindowFit&) {
             TwwLocateDialog locate;
             locate.SetDataSource(&source);
             locate.Execute();
         }},
        {"the record view", "wwRecordViewForm",
         [&source](WindowFit&) {
             TwwRecordViewDialog view;
             view.SetDataSource(&source);
             view.Execute();
         }},
        {"the memo", "wwMemoDlg",
         [&source](WindowFit&) {
             TwwMemoDialog memo;
             memo.SetDataSource(&source);
             // The memo is bound to the Address field of the current record.
             memo.SetDataField(QStringLiteral("Address"));
             memo.Execute();
         }},
        {"the search", "wwLookupDlg",
         [&bookings](WindowFit&) {
             TwwSearchDialog search;
             search.SetSearchTable(&bookings);
             search.Execute();
         }},
        {"the lookup with buttons of its own", "wwLookupDlg",
         [&bookings](WindowFit&) {
             TwwLookupDlgSettings settings;
             // Neither caption is a word IsCommand knows, so these buttons are held to being in
             // view only when they lie in the band BandButtons finds.
             settings.UserButton1Caption = QStringLiteral("&New Client");
             settings.UserButton2Caption = QStringLiteral("&Edit Client");
             // Both clicks do nothing; the handlers are set alongside the captions.
             settings.OnUserButton1Click = settings.OnUserButton2Click = [](QObject*, TDataSet*) {};
             ExecuteLookupDialog(nullptr, nullptr, settings, bookings);
         }},
    };
    for (const Screen& screen : kScreens) {
        ui::FittingAreaOverride() = screen.area;
        for (const DialogCase& dialog : dialogs) {
            SCOPED_TRACE(std::string(dialog.what) + " on " + screen.what);
            // A new runner for each dialog, destroyed at the end of the loop body, so callbacks of
            // one case cannot catch the next.
            ui::ScopedScriptedRunner runner;
            // Set by the callback, so a dialog that never shows under that name fails the test
            // instead of passing with nothing checked.
            bool shown = false;
            runner->OnShown<TForm>(QLatin1String(dialog.window), [&](TForm& form) {
                shown = true;
                // Checked inside the callback, because each dialog object is a local of run and is
                // destroyed once run returns.
                ExpectFits(form, screen.area);
            });
            dialog.run(*this);
            EXPECT_TRUE(shown);
        }
    }
}

TEST_F(WindowFit, AWindowThatGrowsWhileShownIsFittedAgainWithItsCommandButtonsInView) {
    for (const Screen& screen : kScreens) {
        ui::FittingAreaOverride() = screen.area;
        SCOPED_TRACE(screen.what);
        // A new repeat window for each screen, made after the override is assigned.
        TRepeatBookingForm repeat(nullptr, data, *lookup, data.BookingsTable);
        repeat.Show();
        // Each pattern is clicked in turn while the window shows, Dates last, and the fit is
        // checked after every click, so a change of size between patterns is caught as it happens.
        for (TRadioButton* pattern :
             {repeat.DailyRadioButton, repeat.WeeklyRadioButton, repeat.MonthlyRadioButton, repeat.DatesRadioButton}) {
            SCOPED_TRACE("the repeat window's pattern " + pattern->Caption().toStdString());
            pattern->click();
            ExpectFits(repeat, screen.area);
        }
        repeat.Hide();
        TBookingForm booking(nullptr, data, *lookup);
        booking.Show();
        // The size as first shown, before any part is added, kept for the comparison at the end.
        const QSize shown = booking.size();
        {
            SCOPED_TRACE("the booking window with its task");
            // After the task panel appears the window must still fit, and the panel must still
            // show, so fitting cannot pass by hiding it.
            booking.ShowTaskPanel(true);
            ExpectFits(booking, screen.area);
            EXPECT_TRUE(booking.TaskPanel->isVisibleTo(&booking));
        }
        {
            SCOPED_TRACE("the booking window with its task and a note");
            // The note is added while the task panel still shows, so both parts are fitted
            // together.
            booking.ShowReadOnlyNote(QStringLiteral("This booking is read-only: another user is editing it."));
            ExpectFits(booking, screen.area);
        }
        // With the note set to an empty text and the panel hidden, the window must not keep the
        // height it grew to; equal to its first height is enough.
        booking.ShowReadOnlyNote(QString());
        booking.ShowTaskPanel(false);
        EXPECT_LE(booking.height(), shown.height()) << "without its parts it is no taller than it was";
        booking.Hide();
    }
}

// With TAVORIN_FIT_SHOTS=<folder> under a real X server of 1366 x 768 at a scale factor of 2, pictures of the
// repeat window and the report chooser as they fit that screen:
//   TAVORIN_FIT_SHOTS=docs QT_SCALE_FACTOR=2 QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1366x768x24"
//   build/tests/app/main/test_app_main --gtest_filter='WindowFit.Pictures'
TEST_F(WindowFit, Pictures) {
    // Pictures are taken only when the variable names a folder; otherwise the test is skipped and
    // says why.
    const QString folder = qEnvironmentVariable("TAVORIN_FIT_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "TAVORIN_FIT_SHOTS names no folder";
    // The first screen, 683 x 384, matches the 1366 x 768 at a scale of 2 that the command line
    // above sets up.
    ui::FittingAreaOverride() = kScreens[0].area;
    const auto save = [&folder](TForm& form, const char* name) {
        // Lets events run for 200 milliseconds, so the window is laid out and painted before it is
        // grabbed.
        QTest::qWait(200);
        // Compressed hardest: the picture stays small.
        const QImage picture = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Saved under the given name inside the folder; the folder is not created here, so a save
        // into one that does not exist fails the test.
        EXPECT_TRUE(picture.save(QDir(folder).filePath(QLatin1String(name)), "PNG", 0));
    };
    TRepeatBookingForm repeat(nullptr, data, *lookup, data.BookingsTable);
    repeat.Show();
    save(repeat, "repeat-window-small-screen.png");
    repeat.Hide();
    TReportsForm chooser(data, *lookup);
    // CurrentDate is set before Show, as in the table's entry for the chooser.
    chooser.CurrentDate = testing_env::kViewsDay;
    chooser.Show();
    save(chooser, "report-chooser-small-screen.png");
    chooser.Hide();
}
