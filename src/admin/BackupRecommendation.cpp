// The backup recommendation dialog and the rule that decides when it shows.
#include "admin/BackupRecommendation.h"

#include "admin/DialogHeader.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"

// The header rows come from HeaderRows at width 480; the checkbox and two buttons go below them.
// The buttons' ModalResult properties make Cancel return mrCancel and Proceed return mrOk, the
// value RecommendBackup tests.
TBackupRecommendationForm::TBackupRecommendationForm(QWidget* owner) : TForm(owner) {
    std::vector<ui::ControlRow> rows =
        admin::HeaderRows(480, QStringLiteral("Backup Recommendation"),
                          QStringLiteral("Before proceeding ensure you have a current backup."),
                          QStringLiteral("Making a backup before proceeding with this operation is highly "
                                         "recommended. This operation may make significant changes to the "
                                         "database and ensuring you have a current backup is considered a best "
                                         "practice to prevent data loss."),
                          100, FORM_MEMBER(InfoMemo));
    rows.insert(rows.end(), {
                                // name            class     parent      left top  width height caption  properties
                                {FORM_MEMBER(DoNotDisplayAgainCheckBox), "TCheckBox", "", 16, 192, 448, 21,
                                 "Do not display this dialog again"},
                                {FORM_MEMBER(CancelButton), "TButton", "", 16, 228, 270, 25,
                                 "Cancel So I Can Make a Backup", "Cancel=True; ModalResult=mrCancel"},
                                {FORM_MEMBER(ProceedButton), "TButton", "", 374, 228, 90, 25, "Proceed",
                                 "Default=True; ModalResult=mrOk"},
                            });
    ui::DescribeForm(*this, {"BackupRecommendationForm", "Backup Recommendation", bsDialog, poScreenCenter, 480, 268},
                     rows);
    // Unchecked on each new form, so the choice not to show it again comes only from a fresh tick.
    DoNotDisplayAgainCheckBox->SetChecked(false);
    Loaded();
}

namespace admin {

// True means go on. With showDialog already false nothing is shown. Any result other than mrOk
// returns false and leaves showDialog and the saved flags as they were. On Proceed, a ticked
// checkbox sets showDialog to false, and saveFlags is called even when nothing changed.
bool RecommendBackup(bool& showDialog, const std::function<void()>& saveFlags) {
    if (!showDialog) return true;
    TBackupRecommendationForm form;
    if (form.ShowModal() != mrOk) return false;
    showDialog = !form.DoNotDisplayAgainCheckBox->Checked();
    if (saveFlags) saveFlags();
    return true;
}

// Without a BackupDialogFlag callback the operation goes ahead unasked. The flag is taken by
// reference per operation, so the choice is written back wherever that callback's reference
// points.
bool RecommendBackup(const MainWindowServices& mainWindow, BackupOperation operation) {
    if (!mainWindow.BackupDialogFlag) return true;
    return RecommendBackup(mainWindow.BackupDialogFlag(operation), mainWindow.SaveBackupDialogFlags);
}

}  // namespace admin
