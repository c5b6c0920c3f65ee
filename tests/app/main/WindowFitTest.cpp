// Every window of the program on a small screen at a large scale: it fits the screen's available area, and its
// command buttons (those of its row or column of them, too) show whole without scrolling.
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
#include "platform/print/RvPlainPreview.h"
#include "platform/print/RvStatusWindow.h"
#include "platform/print/RvSystem.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/CommandBand.h"
#include "reportengine/core/EngineComponent.h"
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
#include "util/DvCheckUpdates.h"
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
    QRect area;
};
const Screen kScreens[] = {
    {"1366 x 768 at twice the scale", {0, 0, 683, 384}},
    {"1366 x 768 at one and a half times the scale", {0, 0, 910, 512}},
};

// The buttons that answer or leave a window: those with a modal result, Default or Cancel, and those named so.
bool IsCommand(const TButton& button) {
    static const QStringList words = {"ok",   "cancel", "close", "help", "finish", "next",
                                      "prev", "back",   "yes",   "no",   "apply",  "done"};
    QString caption = button.Caption().toLower();
    caption.remove(QLatin1Char('&'));
    caption.remove(QRegularExpression(QStringLiteral("[^a-z ]")));
    return button.ModalResult() != mrNone || button.Default() || button.Cancel() || words.contains(caption.trimmed());
}

// The controls the window shows outside any other control, where they show in the window: its client area's and
// those of its band of command buttons when it scrolls.
std::vector<QWidget*> OutermostControls(TForm& form) {
    std::vector<QWidget*> controls;
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        if (!dynamic_cast<TControl*>(widget) || !widget->isVisibleTo(&form)) continue;
        bool outermost = true;
        for (QWidget* w = widget->parentWidget(); w && w != &form; w = w->parentWidget())
            outermost = outermost && !dynamic_cast<TControl*>(w);
        if (outermost) controls.push_back(widget);
    }
    return controls;
}

// Where a control shows in its window: a scroller's view cuts off what lies beyond it.
QRect ShownPlace(const QWidget& control, const TForm& form) {
    QRect shown(control.mapTo(&form, QPoint(0, 0)), control.size());
    for (const QWidget* w = control.parentWidget(); w && w != &form; w = w->parentWidget())
        if (dynamic_cast<const QAbstractScrollArea*>(w)) shown &= QRect(w->mapTo(&form, QPoint(0, 0)), w->size());
    return shown;
}

// The buttons of the window's row or column of command buttons as it shows, whatever their captions: Print or
// Preview beside Ok is to be reached as much as Ok.
std::vector<TButton*> BandButtons(TForm& form) {
    std::vector<QWidget*> shown;
    std::vector<ui::BandPiece> pieces;
    for (QWidget* control : OutermostControls(form)) {
        const QRect place = ShownPlace(*control, form);
        if (place.isEmpty()) continue;
        shown.push_back(control);
        pieces.push_back({place, ui::HoldsCommands(*control)});
    }
    const ui::CommandBand band = ui::FindCommandBand(pieces, form.size());
    const auto inBand = [&band](const QRect& r) {
        if (band.edge == ui::BandEdge::Bottom) return r.top() >= band.cut;
        return band.edge == ui::BandEdge::Right && r.left() >= band.cut && r.top() < band.depth;
    };
    std::vector<TButton*> buttons;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!inBand(pieces[i].rect)) continue;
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
    const QMargins frame = form.BorderStyle() == bsNone ? QMargins() : QMargins(4, 20, 4, 4);
    // A window's position is its frame's.
    const QRect outer(form.pos(), form.size().grownBy(frame));
    EXPECT_TRUE(area.contains(outer)) << "the frame " << outer.x() << ',' << outer.y() << ' ' << outer.width() << 'x'
                                      << outer.height();
    std::vector<TButton*> commands = BandButtons(form);
    for (QPushButton* b : form.findChildren<QPushButton*>())
        if (auto* button = dynamic_cast<TButton*>(b); button && button->isVisibleTo(&form) && IsCommand(*button))
            commands.push_back(button);
    std::sort(commands.begin(), commands.end());
    commands.erase(std::unique(commands.begin(), commands.end()), commands.end());
    for (TButton* button : commands)
        EXPECT_TRUE(InView(*button)) << '"' << button->Caption().toStdString() << "\" is not in view";
}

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
        kept_.push_back(std::shared_ptr<void>(object, [](void* p) { delete static_cast<T*>(p); }));
        return *object;
    }
    template <class T>
    T& KeepEngine(T* object) {
        kept_.push_back(
            std::shared_ptr<void>(object, [](void* p) { reportengine::EngineObjectDeleter()(static_cast<T*>(p)); }));
        return *object;
    }
    TwwDBRichEdit& RichEdit() { return Keep(new TwwDBRichEdit(main.get())); }

    std::unique_ptr<TMainForm> main;
    std::vector<std::shared_ptr<void>> kept_;
};

// A window of the program, made for the test and not yet shown.
struct WindowCase {
    const char* what;
    std::function<std::unique_ptr<TForm>(WindowFit& w)> make;
};

}  // namespace

TEST_F(WindowFit, EveryWindowFitsASmallScreenAtALargeScaleWithItsCommandButtonsInView) {
    const WindowCase windows[] = {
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
             TBookingListServices services;
             services.Lookup = w.lookup.get();
             return std::make_unique<TBookingListForm>(nullptr, w.data, std::move(services));
         }},
        {"the column size", [](WindowFit&) { return std::make_unique<TColumnSizeForm>(); }},
        {"the main window",
         [](WindowFit& w) {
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
             return std::make_unique<TRepeatBookingForm>(nullptr, w.data, *w.lookup, w.data.BookingsTable);
         }},
        {"the task window",
         [](WindowFit& w) { return std::make_unique<TTaskEditForm>(nullptr, w.data, w.lookup.get()); }},
        {"the rich text editor", [](WindowFit& w) { return std::make_unique<TwwRichEditForm>(nullptr, w.RichEdit()); }},
        {"the rich text editor's Find", [](WindowFit&) { return std::make_unique<TFindReplaceForm>(nullptr, false); }},
        {"the rich text editor's Replace",
         [](WindowFit&) { return std::make_unique<TFindReplaceForm>(nullptr, true); }},
        {"the rich text editor's page setup",
         [](WindowFit& w) { return std::make_unique<TwwPageSetupForm>(nullptr, w.RichEdit(), prn::DeviceMode{}); }},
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
             return std::unique_ptr<TForm>(w.KeepEngine(new TppTemplateDialog(nullptr)).FormWindow());
         }},
        {"the engine's template error",
         [](WindowFit& w) {
             return std::unique_ptr<TForm>(w.KeepEngine(new TppTemplateErrorDialog(nullptr)).FormWindow());
         }},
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
             auto chooser = std::make_unique<TReportsForm>(w.data, *w.lookup);
             chooser->CurrentDate = testing_env::kViewsDay;
             return chooser;
         }},
        {"Check for Updates",
         [](WindowFit& w) {
             auto& checker = w.Keep(new TDvCheckUpdates(nullptr));
             checker.Key = QStringLiteral("Updates");
             return std::make_unique<TUpdatesForm>(nullptr, &checker);
         }},
    };
    for (const Screen& screen : kScreens) {
        ui::FittingAreaOverride() = screen.area;
        for (const WindowCase& window : windows) {
            SCOPED_TRACE(std::string(window.what) + " on " + screen.what);
            std::unique_ptr<TForm> form = window.make(*this);
            form->Show();
            ExpectFits(*form, screen.area);
            form->Hide();
            // An engine's window belongs to its dialog.
            if (form->parent() || dynamic_cast<TppForm*>(form.get())) form.release();
        }
    }
}

// With TAVORIN_FIT_SHOTS=<folder> under a real X server of 1366 x 768 at a scale factor of 2, pictures of the
// repeat window and the report chooser as they fit that screen:
//   TAVORIN_FIT_SHOTS=docs QT_SCALE_FACTOR=2 QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1366x768x24"
//   build/tests/app/main/test_app_main --gtest_filter='WindowFit.Pictures'
TEST_F(WindowFit, Pictures) {
    const QString folder = qEnvironmentVariable("TAVORIN_FIT_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "TAVORIN_FIT_SHOTS names no folder";
    ui::FittingAreaOverride() = kScreens[0].area;
    const auto save = [&folder](TForm& form, const char* name) {
        QTest::qWait(200);
        // Compressed hardest: the picture stays small.
        const QImage picture = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(picture.save(QDir(folder).filePath(QLatin1String(name)), "PNG", 0));
    };
    TRepeatBookingForm repeat(nullptr, data, *lookup, data.BookingsTable);
    repeat.Show();
    save(repeat, "repeat-window-small-screen.png");
    repeat.Hide();
    TReportsForm chooser(data, *lookup);
    chooser.CurrentDate = testing_env::kViewsDay;
    chooser.Show();
    save(chooser, "report-chooser-small-screen.png");
    chooser.Hide();
}
