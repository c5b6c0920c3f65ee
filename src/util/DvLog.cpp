// The log dialogs' report preparation and writing.
#include "util/DvLog.h"

#include "core/util/DvSysUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SystemFacts.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormDescription.h"
#include "util/DvLogReport.h"

#include <QDir>

namespace {

// The default file name, joined to the log folder when the edit is empty.
const QString kDefaultLogFileName = QStringLiteral("log.txt");

// The framework's Exception gives its message, and any other exception gives what() decoded as
// UTF-8.
QString MessageOf(const std::exception& error) {
    if (const auto* e = dynamic_cast<const Exception*>(&error)) return e->Message();
    return QString::fromUtf8(error.what());
}

// The documents folder, else the home folder: never the working folder, which may be the program's own.
QString LogFolder() {
    const QString documents = rtl::ExistingDocumentsFolder();
    return documents.isEmpty() ? QDir::homePath() : documents;
}

}  // namespace

// The form, the save dialog owned through this component, and the handlers capturing this all live
// as long as the component. Loaded runs after the handlers are attached.
TDvCustomLogDialog::TDvCustomLogDialog(QObject* owner) : TComponent(owner), form_(std::make_unique<TForm>()) {
    TForm& form = *form_;
    ui::DescribeForm(
        form, {"LogDialog", "", bsDialog, poScreenCenter, 476, 300},
        {
            // name          class        parent     left top  width height caption   properties
            {FORM_MEMBER(MessageMemo), "TMemo", "", 8, 8, 460, 170, "",
             "ReadOnly=True; ScrollBars=ssVertical; "
             "TabStop=False; Color=clBtnFace"},
            {"FileBox", "TGroupBox", "", 8, 186, 460, 60, "LogFile"},
            {FORM_MEMBER(FileNameEdit), "TEdit", "FileBox", 10, 24, 400, 23},
            {FORM_MEMBER(BrowseButton), "TButton", "FileBox", 418, 23, 30, 25, "..."},
            {FORM_MEMBER(OkButton), "TButton", "", 306, 262, 75, 25, "Ok", "Default=True"},
            {FORM_MEMBER(CancelButton), "TButton", "", 391, 262, 75, 25, "Cancel", "Cancel=True; ModalResult=mrCancel"},
        });

    SaveDialog = new TSaveDialog(this);
    SaveDialog->SetDefaultExt(QStringLiteral("txt"));
    SaveDialog->SetFileName(kDefaultLogFileName);
    SaveDialog->SetFilter(QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*"));

    form.OnShow = [this](QObject*) { FormShow(); };
    BrowseButton->OnClick = [this](QObject*) { Browse(); };
    // The file is written before the modal result is set, so if writing throws, the dialog stays
    // open.
    OkButton->OnClick = [this](QObject*) {
        WriteLogFile();
        form_->SetModalResult(mrOk);
    };
    form.Loaded();
}

TDvCustomLogDialog::~TDvCustomLogDialog() = default;

void TDvCustomLogDialog::FormShow() {
    // The default path is filled in only when the edit is empty, so a path from an earlier showing
    // is kept.
    if (FileNameEdit->Text().isEmpty()) FileNameEdit->SetText(LogFolder() + u'/' + SaveDialog->FileName());
    BrowseButton->SetFocus();
}

void TDvCustomLogDialog::Browse() {
    // Browsing starts from the edit's path, and a cancelled browse leaves the edit unchanged.
    SaveDialog->SetFileName(FileNameEdit->Text());
    if (SaveDialog->Execute()) FileNameEdit->SetText(SaveDialog->FileName());
}

void TDvCustomLogDialog::WriteLogFile() {
    util::WriteLogFile(FileNameEdit->Text(), util::LogReportLines(OutputLines.ToStringList(), RegKeys));
}

// The caption and message lines are copied in at each showing, so they must be set before this
// call. Each Execute prepares the output first.
bool TDvCustomLogDialog::ShowDialog() {
    form_->SetCaption(Caption);
    MessageMemo->Lines().Assign(MsgLines);
    return form_->ShowModal() == mrOk;
}

TDvLogSystemInfoDialog::TDvLogSystemInfoDialog(QObject* owner) : TDvCustomLogDialog(owner) {
    Caption = QStringLiteral("System Information Log");
    MsgLines.Add(QStringLiteral("Click Ok to save system information to the specified file."));
}

bool TDvLogSystemInfoDialog::Execute() {
    PrepareOutput();
    return ShowDialog();
}

void TDvLogSystemInfoDialog::PrepareOutput() { OutputLines.Assign(LogLines); }

TDvLogExceptionDialog::TDvLogExceptionDialog(QObject* owner) : TDvCustomLogDialog(owner) {
    Caption = QStringLiteral("Exception Log");
    MsgLines.Add(QStringLiteral("Click Ok to save exception information to the specified file."));
}

bool TDvLogExceptionDialog::Execute(const QString& caption, const std::exception& error, const QString& registryKey) {
    PrepareOutput(caption, error, registryKey);
    return ShowDialog();
}

// The given caption replaces the current one. The output holds the log lines, a blank line if
// there were any, the exception line, then the extra information lines after a blank line when
// there are any. It ends with either the exported key from HKEY_CURRENT_USER or a line saying the
// export failed.
void TDvLogExceptionDialog::PrepareOutput(const QString& caption, const std::exception& error,
                                          const QString& registryKey) {
    Caption = caption;
    OutputLines.Assign(LogLines);
    if (LogLines.Count() > 0) OutputLines.Add(QString());
    OutputLines.Add(QStringLiteral("Exception: ") + MessageOf(error));
    if (FExceptionInfoLines.Count() > 0) {
        OutputLines.Add(QString());
        OutputLines.AddStrings(FExceptionInfoLines);
    }
    TDvRegExport exporter;
    if (exporter.ExportKey(HKEY_CURRENT_USER, registryKey, true)) {
        OutputLines.Add(QString());
        OutputLines.Add(QStringLiteral("Registry Export Key = ") + registryKey);
        OutputLines.Add(QString());
        for (const QString& line : exporter.Lines()) OutputLines.Add(line);
    } else {
        OutputLines.Add(QStringLiteral("Error exporting registry key ") + registryKey);
    }
}
