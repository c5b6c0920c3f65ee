// The dialog forms of this library by the abstract class each stands for.
#include "reportengine/dialogs/ppDialogForms.h"

#include "reportengine/dialogs/ppCDlg.h"
#include "reportengine/dialogs/ppNoDataDlg.h"
#include "reportengine/dialogs/ppPDlg.h"
#include "reportengine/dialogs/ppTmplDlg.h"

void ForEachEngineDialogForm(const std::function<void(const QString& abstractClass, TppFormFactory)>& visit) {
    visit(QStringLiteral("TppCustomPrintDialog"), [](QWidget* owner) { return new TppPrintDialog(owner); });
    visit(QStringLiteral("TppCustomCancelDialog"), [](QWidget* owner) { return new TppCancelDialog(owner); });
    visit(QStringLiteral("TppCustomNoDataDialog"), [](QWidget* owner) { return new TppNoDataDialog(owner); });
    visit(QStringLiteral("TppCustomTemplateDialog"), [](QWidget* owner) { return new TppTemplateDialog(owner); });
    visit(QStringLiteral("TppCustomTemplateErrorDialog"),
          [](QWidget* owner) { return new TppTemplateErrorDialog(owner); });
}
