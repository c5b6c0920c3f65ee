// The data-aware controls as classes of described windows, the grid's layout settings among its properties.
#include "controls/edit/WwCheckBox.h"
#include "controls/edit/WwDBEdit.h"
#include "controls/grid/WwGridFormClasses.h"
#include "controls/grid/Wwdbgrid.h"
#include "controls/grid/Wwdblook.h"
#include "platform/ini/IniFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/FormDescription.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>

TEST(DataAwareFormClasses, DescribedWindowsMakeThemWithTheirCaptionsAndSharedProperties) {
    // Registering first makes the four control class names known to the description; the last
    // check shows that a class name nobody registered is refused.
    controls::RegisterGridFormClasses();
    controls::RegisterGridFormClasses();  // a second call changes nothing
    TForm form;
    // Each control row gives name, class, an empty field, left, top, width, height, then an
    // optional text and a "Name=Value" property string. The text becomes the edit's Text ("Smith")
    // and the check box's Caption ("All Day").
    ui::DescribeForm(form, {"EditForm", "Edit", bsDialog, poScreenCenter, 400, 300},
                     {
                         {"ClientEdit", "TwwDBEdit", "", 8, 8, 200, 23, "Smith", "TabStop=False"},
                         {"AllDay", "TwwCheckBox", "", 8, 40, 120, 21, "All Day"},
                         {"Resource", "TwwDBLookupCombo", "", 8, 70, 200, 23},
                         {"Grid", "TwwDBGrid", "", 8, 100, 380, 190, "", "Visible=False"},
                     });
    EXPECT_EQ(form.Find<TwwDBEdit>("ClientEdit")->Text(), QStringLiteral("Smith"));
    EXPECT_FALSE(form.Find<TwwDBEdit>("ClientEdit")->TabStop());
    EXPECT_EQ(form.Find<TwwCheckBox>("AllDay")->Caption(), QStringLiteral("All Day"));
    EXPECT_NE(form.Find<TwwDBLookupCombo>("Resource"), nullptr);
    // The form is never shown, so isVisible() would be false for every control; isVisibleTo(&form)
    // is false only because of the described Visible=False.
    EXPECT_FALSE(form.Find<TwwDBGrid>("Grid")->isVisibleTo(&form));
    // Adding to an already described form goes through the same class lookup, so an unregistered
    // class raises Exception there too.
    EXPECT_THROW(ui::AddControls(form, {{"Odd", "TwwDBNothing", "", 0, 0, 10, 10}}), Exception);
}

// A grid described with a layout section of the program's choosing keeps its layout there, and a grid described
// the same way reads it back when first shown.
TEST(DataAwareFormClasses, TheGridsLayoutSettingsAreDescribedWithItsRow) {
    controls::RegisterGridFormClasses();
    const QString file = QDir(testing_env::TempDir()).filePath(QStringLiteral("described.ini"));
    // Dotted names reach the grid's IniAttributes sub-properties; settings are separated by "; ".
    const QString properties =
        QStringLiteral("IniAttributes.FileName=%1; IniAttributes.SectionName=TaskLayout; IniAttributes.Enabled=True")
            .arg(file);
    // Both forms are built by this one lambda, so the second grid is described exactly like the
    // first and reads back what the first one wrote.
    auto describe = [&](TForm& form) {
        ui::DescribeForm(form, {"TasksForm", "Tasks", bsDialog, poScreenCenter, 420, 320},
                         {{"TasksGrid", "TwwDBGrid", "", 8, 8, 400, 300, "", properties}});
        form.Loaded();
        auto* grid = form.Find<TwwDBGrid>("TasksGrid");
        grid->SetUseTFields(false);
        return grid;
    };
    {
        TForm form;
        TwwDBGrid* grid = describe(form);
        EXPECT_EQ(grid->IniAttributes().SectionName(), QStringLiteral("TaskLayout"));
        EXPECT_EQ(grid->IniAttributes().FileName(), file);
        EXPECT_TRUE(grid->IniAttributes().Enabled);
        // Each entry is field, width and title separated by tabs, plus a final flag.
        grid->Selected().SetStrings({"Subject\t30\tTitle\tF", "Notes\t12\tNotes\tT"});
    }
    TIniFile ini(file);
    // The field name is the key, and the value keeps the rest of the entry with each tab written
    // as ";;": "Subject\t30\tTitle\tF" becomes "30;;Title;;F".
    EXPECT_EQ(ini.ReadString(QStringLiteral("TaskLayout"), QStringLiteral("Subject"), {}),
              QStringLiteral("30;;Title;;F"));
    // Only the named section is written; nothing goes under a section named from the form and grid
    // names.
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("TasksFormTasksGrid")));

    TForm again;
    TwwDBGrid* grid = describe(again);
    // A different layout is set before the first show, so the check after showing proves the
    // stored layout replaced it.
    grid->Selected().SetStrings({"Subject\t20\tSubject\tF"});
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(grid->Selected().ToStringList(), (QStringList{"Subject\t30\tTitle\tF", "Notes\t12\tNotes\tT"}));

    // The flags are Booleans as the framework writes them.
    TForm odd;
    // "Yes" is not accepted as a Boolean, so describing the form raises Exception.
    EXPECT_THROW(ui::DescribeForm(odd, {"OddForm", "Odd", bsDialog, poScreenCenter, 100, 100},
                                  {{"Grid", "TwwDBGrid", "", 0, 0, 90, 90, "", "IniAttributes.Enabled=Yes"}}),
                 Exception);
}
