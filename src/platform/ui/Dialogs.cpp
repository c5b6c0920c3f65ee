// The common dialogs over Qt's (non-native, so that tests can drive them).
#include "platform/ui/Dialogs.h"

#include "platform/rtl/Messages.h"
#include "platform/ui/ModalRunner.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

namespace {

// Dialogs open over the window active at the time, or with no parent when no window is active.
QWidget* DialogParent() { return QApplication::activeWindow(); }

// Turns Qt's result into the framework's modal results; anything but Accepted counts as mrCancel.
int Accepted(const QDialog& dialog) { return dialog.result() == QDialog::Accepted ? mrOk : mrCancel; }

// The 1-based index of the chosen filter; 0 when it is none of them. Hiding the patterns, Qt may answer with the
// description alone.
int FilterIndexOf(const QString& filter, const QString& chosen) {
    // Each Qt filter at index i comes from the description at parts[2 * i] and its patterns, so
    // the two lists line up. For example, choosing the second of "Text (*.txt)|*.txt|All
    // (*.*)|*.*" gives 2.
    const QStringList qtFilters = ui::QtNameFilters(filter);
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < qtFilters.size(); ++i)
        if (qtFilters[i] == chosen || parts[2 * i] == chosen) return int(i) + 1;
    return 0;
}

}  // namespace

// The dialog's own name, else the class's name, identifies this run to the modal runner.
QString TOpenDialog::RunName() const {
    if (!Name().isEmpty()) return Name();
    return Saving() ? QStringLiteral("TSaveDialog") : QStringLiteral("TOpenDialog");
}

void TOpenDialog::Prepare(QFileDialog& dialog) const {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(Saving() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Multi-select wins over ofFileMustExist. Saving, and opening with neither option, both allow
    // any file name.
    dialog.setFileMode(Saving()                                ? QFileDialog::AnyFile
                       : options_.Contains(ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                       : options_.Contains(ofFileMustExist)    ? QFileDialog::ExistingFile
                                                               : QFileDialog::AnyFile);
    // Qt confirms overwriting unless told otherwise, so its prompt shows only when
    // ofOverwritePrompt is set.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options_.Contains(ofOverwritePrompt));
    if (!title_.isEmpty()) dialog.setWindowTitle(title_);
    const QStringList filters = ui::QtNameFilters(filter_);
    dialog.setNameFilters(filters);
    // An index outside 1..count leaves Qt's first filter chosen.
    if (filterIndex_ >= 1 && filterIndex_ <= filters.size()) dialog.selectNameFilter(filters[filterIndex_ - 1]);
    dialog.setDefaultSuffix(defaultExt_);
    // InitialDir wins; otherwise an absolute FileName supplies the directory and only its bare
    // name is preselected.
    const QFileInfo current(fileName_);
    if (!initialDir_.isEmpty()) dialog.setDirectory(initialDir_);
    else if (current.isAbsolute()) dialog.setDirectory(current.absolutePath());
    if (!fileName_.isEmpty()) dialog.selectFile(current.isAbsolute() ? current.fileName() : fileName_);
}

bool TOpenDialog::Execute() {
    QFileDialog dialog(DialogParent());
    Prepare(dialog);
    // The runner's answer decides success. The lambda reports the answer from Qt's own result.
    const int result = ui::RunDialog(dialog, RunName(), [&] { return Accepted(dialog); });
    if (result != mrOk) return false;
    // An mrOk answer while Qt's dialog was not accepted still returns true, but FileName, Files
    // and FilterIndex stay as they were.
    if (dialog.result() == QDialog::Accepted) {
        files_ = dialog.selectedFiles();
        if (!files_.isEmpty()) fileName_ = files_.first();
        // A filter Qt names in neither form sets FilterIndex to 0.
        filterIndex_ = FilterIndexOf(filter_, dialog.selectedNameFilter());
    }
    return true;
}

bool TFontDialog::Execute() {
    QFontDialog dialog(font_.ToQFont(), DialogParent());
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    const int result = ui::RunDialog(dialog, Name().isEmpty() ? QStringLiteral("TFontDialog") : Name(),
                                     [&] { return Accepted(dialog); });
    if (result != mrOk) return false;
    if (dialog.result() == QDialog::Accepted) {
        // The font dialog chooses no colour, so the old Color is carried onto the chosen font
        // before it replaces the current one.
        TFont chosen(dialog.selectedFont());
        chosen.SetColor(font_.Color());
        font_.Assign(chosen);
    }
    return true;
}

bool TColorDialog::Execute() {
    QColorDialog dialog(ui::ToQColor(color_), DialogParent());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const int result = ui::RunDialog(dialog, Name().isEmpty() ? QStringLiteral("TColorDialog") : Name(),
                                     [&] { return Accepted(dialog); });
    if (result != mrOk) return false;
    // As for fonts, the colour changes only when Qt's dialog itself accepted.
    if (dialog.result() == QDialog::Accepted) color_ = ui::FromQColor(dialog.selectedColor());
    return true;
}

namespace ui {

QStringList QtNameFilters(const QString& filter) {
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts are taken in pairs, so an odd trailing part without patterns is dropped. For example,
    // "Text|*.txt;*.text|Extra" gives only "Text (*.txt *.text)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the last brackets and, hiding filter details, shows only what precedes them:
        // the description exactly as written.
        result << description + QLatin1String(" (") + patterns + QLatin1Char(')');
    }
    return result;
}

}  // namespace ui
