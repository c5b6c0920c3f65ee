// The template dialogs: the names listed from the table, the checks of Open and Save on closing, a double
// click, the read-error dialog's answers through the engine's form registry, and their texts at both fonts.
#include "platform/db/ADOConnection.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/DataSource.h"
#include "platform/sql/Connection.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "platform/ui/ModalRunner.h"
#include "reportengine/core/ppDBPipe.h"
#include "reportengine/core/ppTypesResourceManager.h"
#include "reportengine/dialogs/ppDialogForms.h"
#include "reportengine/dialogs/ppTmplDlg.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>

namespace {

constexpr int kOpen = 0;
constexpr int kSave = 1;

// The dialogs' captions are worded by the default language module beside the program.
void UseDefaultLanguageModule() { GetResourceManager().AddModule(QStringLiteral("rbPrint")); }

// Each test gets a fresh database file in the temp folder holding the three names, wired
// connection → query → data source → pipeline, so the dialog reads the Templates table only
// through pipeline_.
class TemplateDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        UseDefaultLanguageModule();
        const QString path = QDir(testing_env::TempDir()).filePath(QStringLiteral("templates.tvd"));
        sql::Connection::CreateDatabase({path, {}});
        connection_.ConnectionString = "Data Source=" + path;
        connection_.Open();
        // Only TemplateName is filled and Body stays null in every row; the dialogs are only
        // handed TemplateName through NameField.
        connection_.Execute("CREATE TABLE Templates (TemplateName TEXT(40), Body LONGBINARY)");
        // The names go in as Weekly, Daily, Monthly, so the alphabetical list the Open test
        // expects can only come from the dialog sorting them.
        for (const char* name : {"Weekly", "Daily", "Monthly"})
            connection_.Execute(QStringLiteral("INSERT INTO Templates (TemplateName) VALUES ('%1')").arg(name));
        query_.SetConnection(&connection_);
        query_.SQL.SetText("SELECT * FROM Templates");
        source_.SetDataSet(&query_);
        pipeline_->SetDataSource(&source_);
    }
    void TearDown() override { pipeline_.reset(); }

    // The dialog in a mode (0 open, 1 save), answering the given steps once it shows; answers its modal result.
    int Run(int mode, const QString& name, const std::function<void(TppTemplateDialogWindow&)>& steps) {
        // The scripted runner runs the steps once the window named "ppTemplateDialog" shows; it
        // lives only for this call, so each Run scripts its own dialog.
        ui::ScopedScriptedRunner runner;
        reportengine::EnginePtr<TppTemplateDialog> dialog(new TppTemplateDialog(nullptr));
        dialog->Mode = mode;
        dialog->NameField = QStringLiteral("TemplateName");
        dialog->SetDataPipeline(pipeline_.get());
        // In Save mode this name appears in the caption ("Save Template Daily As") even after the
        // edit is changed.
        dialog->SetTemplateName(name);
        runner->OnShown<TppTemplateDialogWindow>(QStringLiteral("ppTemplateDialog"), steps);
        const int result = dialog->ShowModal();
        // Read after the modal loop ends, whether the dialog closed by OK, Cancel or a double
        // click.
        chosen_ = dialog->TemplateName();
        return result;
    }
    static std::vector<QString> Shown() { return testing_env::Messages().Texts(); }
    // The modal loop asks the close query once the click is handled: a refused close keeps the dialog open.
    static bool Press(TppTemplateDialogWindow& d, TButton* button) {
        // The click alone does not close the dialog; processing events lets the modal loop run the
        // close query, so ModalResult stays mrNone when the query refuses.
        button->Click();
        QCoreApplication::processEvents();
        return d.ModalResult() != mrNone;
    }

    TADOConnection connection_;
    TADOQuery query_;
    TDataSource source_;
    reportengine::EnginePtr<TppDBPipeline> pipeline_{new TppDBPipeline(nullptr)};
    QString chosen_;
};

}  // namespace

// Two names are refused and each shows its own "Record not found: " message, the empty one
// included. The lower-case "monthly" is accepted, so the lookup ignores case, yet the typed
// spelling is what TemplateName returns.
TEST_F(TemplateDialogs, OpenListsTheNamesSortedAndRefusesANameThatIsNotThere) {
    const int result = Run(kOpen, QString(), [](TppTemplateDialogWindow& d) {
        EXPECT_EQ(d.lbxTemplates->Items().ToStringList(), QStringList({"Daily", "Monthly", "Weekly"}));
        EXPECT_EQ(d.Caption(), QStringLiteral("Open Template"));
        EXPECT_EQ(d.btnOK->Caption(), QStringLiteral("&Open"));
        EXPECT_EQ(d.lblTemplateName->Caption(), QStringLiteral("Name"));
        for (const char* typed : {"", "Yearly"}) {
            d.edtTemplateName->SetText(QLatin1String(typed));
            EXPECT_FALSE(Press(d, d.btnOK)) << typed;
        }
        d.edtTemplateName->SetText(QStringLiteral("monthly"));
        EXPECT_TRUE(Press(d, d.btnOK));
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(chosen_, QStringLiteral("monthly"));
    // The messages come in the order typed, one for "" and one for "Yearly".
    EXPECT_EQ(Shown(), (std::vector<QString>{"Record not found: ", "Record not found: Yearly"}));
}

// Each case starts from the existing name "Daily" and queues one answer. "Daily" and "" both ask,
// since the empty name counts as existing. Yes closes and No keeps the dialog open, while
// "Quarterly" is not in the table and closes without a question.
TEST_F(TemplateDialogs, SaveAsksBeforeReplacingAnExistingNameEvenAnEmptyOne) {
    const struct {
        const char* typed;
        int answer;
        bool closes;
    } cases[] = {{"Daily", mrYes, true}, {"Daily", mrNo, false}, {"", mrYes, true}, {"Quarterly", mrYes, true}};
    for (const auto& c : cases) {
        // Cleared and given one queued answer per case, so Shown() holds only this case's question
        // and the queued reply answers it.
        testing_env::Messages().Clear();
        testing_env::Messages().QueueAnswer(c.answer);
        bool stayed = false;
        const int result = Run(kSave, QStringLiteral("Daily"), [&](TppTemplateDialogWindow& d) {
            EXPECT_EQ(d.Caption(), QStringLiteral("Save Template Daily As"));
            d.edtTemplateName->SetText(QLatin1String(c.typed));
            stayed = !Press(d, d.btnOK);
            // A refused close leaves the modal loop running; Cancel ends it so ShowModal can
            // return mrCancel.
            if (stayed) {
                EXPECT_TRUE(Press(d, d.btnCancel));
            }
        });
        EXPECT_EQ(result, c.closes ? mrOk : mrCancel) << c.typed;
        EXPECT_EQ(stayed, !c.closes) << c.typed;
        // Every case but "Quarterly" names a row already in the table.
        const bool asked = QLatin1String(c.typed) != QLatin1String("Quarterly");
        EXPECT_EQ(Shown().size(), asked ? 1u : 0u) << c.typed;
        if (asked) {
            EXPECT_EQ(Shown().front(),
                      QStringLiteral("A template named %1 already exists.\r\n\r\nDo you want to replace it?")
                          .arg(QLatin1String(c.typed)));
        }
    }
}

TEST_F(TemplateDialogs, ADoubleClickOnANameOpensIt) {
    const int result = Run(kOpen, QString(), [](TppTemplateDialogWindow& d) {
        // Index 2 of the sorted list (Daily, Monthly, Weekly) is Weekly; the double click alone
        // closes with mrOk, with no OK press.
        d.lbxTemplates->SetItemIndex(2);
        ui::Fire(d.lbxTemplates->OnDblClick, d.lbxTemplates);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(chosen_, QStringLiteral("Weekly"));
}

TEST(TemplateErrorDialog, TheRegisteredDialogAnswersIgnoreIgnoreAllAndCancel) {
    UseDefaultLanguageModule();
    // The registration puts the engine's dialog forms in the registry while it lives;
    // FindFormClass then maps the abstract error dialog to the registered class named
    // "TppTemplateErrorDialog".
    reportengine::EngineDialogFormsRegistration registration;
    const reportengine::EngineClass* formClass = FindFormClass(TppCustomTemplateErrorDialog::StaticClass());
    ASSERT_NE(formClass, nullptr);
    EXPECT_EQ(formClass->Name(), QStringLiteral("TppTemplateErrorDialog"));
    const struct {
        // A pointer to member lets one loop click each of the three buttons on whichever window
        // shows.
        TButton* TppTemplateErrorDialogWindow::*button;
        int result;
    } cases[] = {{&TppTemplateErrorDialogWindow::btnIgnore, 5},
                 {&TppTemplateErrorDialogWindow::btnIgnoreAll, 8},
                 {&TppTemplateErrorDialogWindow::btnCancel, 2}};
    for (const auto& c : cases) {
        ui::ScopedScriptedRunner runner;
        reportengine::EnginePtr<TppCustomTemplateErrorDialog> dialog(
            dynamic_cast<TppCustomTemplateErrorDialog*>(formClass->Create(nullptr)));
        ASSERT_NE(dialog, nullptr);
        dialog->SetMessage(QStringLiteral("Error reading ppLabel1.Bogus: Property Bogus does not exist"));
        runner->OnShown<TppTemplateErrorDialogWindow>(
            QStringLiteral("ppTemplateErrorDialog"), [&c](TppTemplateErrorDialogWindow& d) {
                EXPECT_EQ(d.Caption(), QStringLiteral("Error Reading Template"));
                (d.*c.button)->Click();
            });
        EXPECT_EQ(dialog->ShowModal(), c.result);
    }
}

TEST_F(TemplateDialogs, TheirTextsAreWholeAtEachFont) {
    // Show rather than ShowModal, so the window can be checked directly without a scripted runner;
    // each is hidden before the next font is tried.
    testing_env::AtEachTestFont([this] {
        reportengine::EnginePtr<TppTemplateDialog> open(new TppTemplateDialog(nullptr));
        open->NameField = QStringLiteral("TemplateName");
        open->SetDataPipeline(pipeline_.get());
        open->SetTemplateName(QStringLiteral("Weekly"));
        open->Show();
        testing_env::ExpectTextsWhole(*open->FormWindow());
        open->FormWindow()->Hide();
        reportengine::EnginePtr<TppTemplateErrorDialog> error(new TppTemplateErrorDialog(nullptr));
        // The message spans two lines, so the wrapped text must also fit.
        error->SetMessage(
            QStringLiteral("Error reading ppDBText3.DataField: Invalid property value\r\n"
                           "Ignore the error and continue?"));
        error->Show();
        testing_env::ExpectTextsWhole(*error->FormWindow());
        error->FormWindow()->Hide();
    });
}
