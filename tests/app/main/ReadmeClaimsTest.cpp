// What the README says of the program holds for the main window as start-up builds it over a database: each
// command the README calls disabled or not offered is so, and every command the window offers does something
// when chosen (opens a window, asks or tells something, or changes what the window shows), never nothing.
#include "app/main/MainForm.h"
#include "app/main/ProgramWindows.h"
#include "core/util/VersionHistory.h"
#include "data/module/DataModule.h"
#include "data/module/MailWindows.h"
#include "data/module/SQLDataModule.h"
#include "data/support/BookingDatabaseFixture.h"
#include "grids/ResourceEditorHook.h"
#include "mail/AddressBookForm.h"
#include "mail/MailWindowsInstall.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalRunner.h"
#include "support/TestEnvironment.h"
#include "util/HelpViewer.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <algorithm>

namespace {

// Help pages as a desktop with a browser shows them, recorded instead of opened.
class RecordingHelpViewer : public util::HelpViewer {
public:
    int shown = 0;
    bool HtmlHelpAvailable() override { return true; }
    bool HtmlHelp(int, const QString&, const THelpData&) override { return ++shown > 0; }
    bool WinHelp(const QString&, int, const THelpData&) override { return false; }
};

class ReadmeClaims : public ::testing::Test {
protected:
    TData data;
    std::unique_ptr<TSQLData> lookup;
    std::unique_ptr<TMainForm> form;
    QStringList addresses;
    std::shared_ptr<RecordingHelpViewer> help = std::make_shared<RecordingHelpViewer>();
    const rtl::ScopedService<util::HelpViewer> installedHelp{util::HelpViewerSlot(), help};
    const rtl::ScopedService<data::MailWindows> mailWindows{data::MailWindowsSlot(), nullptr};
    const rtl::ScopedService<grids::ResourceEditorWindow> resourceEditor{grids::ResourceEditorSlot(), nullptr};

    ReadmeClaims() {
        CreateVersionHistory();
        lookup = std::make_unique<TSQLData>(data);
        mail::InstallMailWindows([](const QString&, QString&) { return false; });
    }
    ~ReadmeClaims() override {
        form.reset();
        lookup.reset();
    }

    // The window with every subsystem joined as start-up joins them (and the mail windows), over a database of one
    // resource with a booking; the desktop's address opener recorded.
    void Open() {
        TADOConnection fixture;
        const QString path = QDir(testing_env::TempDir()).filePath(QStringLiteral("readme.tvd"));
        booking_db::Create(fixture, path);
        booking_db::AddResource(fixture, 1, QStringLiteral("Room A"));
        booking_db::BookingWriter(fixture).Add(
            {1, 1, EncodeDateTime(2026, 3, 3, 9, 0, 0, 0), EncodeDateTime(2026, 3, 3, 10, 0, 0, 0)});
        // The user is alone with the database, so the commands that need it exclusively run.
        fixture.Close();
        TMainWindowServices services;
        InstallProgramWindows(services, {data, *lookup});
        services.OpenAddress = [this](const QString& address) {
            addresses << address;
            return true;
        };
        form = std::make_unique<TMainForm>(data, std::move(services));
        form->Preferences.BookingView = QStringLiteral("day");
        form->Preferences.ResourceView = QStringLiteral("Resources");
        form->Show();
        form->OpenDatabase(path, QString(), QString());
        testing_env::Messages().Clear();
    }

    // What a user can see of the window without opening anything.
    QString State() const {
        QString state = QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                            .arg(form->DatabaseOpen())
                            .arg(form->isVisible())
                            .arg(form->StatusBar->Visible())
                            .arg(form->ToolBar->Visible())
                            .arg(form->LoadCount)
                            .arg(form->Caption())
                            .arg(form->DataPageControl->ActivePageIndex());
        std::function<void(TMenuItem*)> marks = [&](TMenuItem* item) {
            for (int i = 0; i < item->Count(); ++i) {
                state += item->Items(i)->Checked() ? QLatin1Char('x') : QLatin1Char('.');
                marks(item->Items(i));
            }
        };
        marks(form->MainMenu->Items());
        return state;
    }

    static QList<QWidget*> OtherWindows(const QWidget* main) {
        QList<QWidget*> shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != main && window->isVisible()) shown << window;
        return shown;
    }
};

TEST_F(ReadmeClaims, WhatTheReadmeCallsDisabledOrNotOfferedIsSo) {
    Open();
    // The engine keeps no ISAM statistics: the View menu does not offer them.
    EXPECT_FALSE(form->Item(QStringLiteral("ISAMStatisticsItem"))->Visible());
    // The address book window: no desktop address book to show, and LDIF import without an export.
    ui::ScopedScriptedRunner runner;
    bool seen = false;
    runner->OnShown<TAddressBookForm>(QStringLiteral("AddressBookForm"), [&](TAddressBookForm& book) {
        seen = true;
        EXPECT_FALSE(book.MapiAddressBookItem->Enabled());
        EXPECT_FALSE(book.ExportItem->Visible());
        EXPECT_TRUE(book.ImportItem->Visible() && book.ImportItem->Enabled());
        book.SetModalResult(mrCancel);
    });
    form->Item(QStringLiteral("AddressBookItem"))->Click();
    EXPECT_TRUE(seen);
}

TEST_F(ReadmeClaims, EveryCommandTheWindowOffersDoesSomething) {
    Open();
    // Every visible, enabled command of the menus and the tool bar's own one; closing and ending come last.
    QStringList names;
    std::function<void(TMenuItem*)> walk = [&](TMenuItem* item) {
        for (int i = 0; i < item->Count(); ++i) {
            TMenuItem* child = item->Items(i);
            if (child->IsLine() || !child->Visible() || !child->Enabled()) continue;
            if (child->Count() > 0) walk(child);
            else if (!child->objectName().isEmpty()) names << child->objectName();
        }
    };
    walk(form->MainMenu->Items());
    names << QStringLiteral("ResourceInformationItem");
    for (const char* last : {"CloseItem", "ExitItem"}) {
        names.removeAll(QString::fromLatin1(last));
        names << QString::fromLatin1(last);
    }
    ASSERT_GT(names.size(), 50);

    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(form->Item(name)->Enabled());
        ui::ScopedScriptedRunner runner;
        testing_env::Messages().Clear();
        // Choosing the choice already marked keeps it: it is done already.
        const bool chosenAlready = form->Item(name)->Checked();
        const QString before = State();
        const int helpBefore = help->shown;
        const qsizetype addressesBefore = addresses.size();
        try {
            form->Item(name)->Click();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "chosen, the command failed: " << error.what();
        }
        const QList<QWidget*> opened = OtherWindows(form.get());
        const bool did = !runner->Runs().empty() || !testing_env::Messages().Requests().empty() || !opened.isEmpty() ||
                         help->shown != helpBefore || addresses.size() != addressesBefore || State() != before ||
                         (chosenAlready && form->Item(name)->Checked());
        EXPECT_TRUE(did) << "chosen, the command did nothing that shows";
        for (QWidget* window : opened) window->close();
    }
}

}  // namespace
