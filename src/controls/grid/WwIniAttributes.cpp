// Saving and loading a data-aware grid's column layout in an INI file or the registry.
#include "controls/grid/WwIniAttributes.h"

#include "controls/edit/WwFieldLists.h"
#include "controls/edit/WwIntl.h"
#include "controls/grid/WwDBGrid.h"
#include "controls/grid/WwProgramName.h"
#include "controls/grid/WwSelectedList.h"
#include "platform/db/Field.h"
#include "platform/ini/IniFiles.h"
#include "platform/ini/IniSection.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/StringList.h"

#include <QStringList>

namespace {

// Parts of a Selected line are separated by tabs. The stored delimiter is converted to this and
// back on save and load.
const QString kTab = QStringLiteral("\t");

// The section's Name=Value lines of the registry key FileName\section below the current user's root.
QStringList ReadRegistrySection(const QString& key, const QString& section) {
    // Returns an empty list when the key cannot be opened, which makes LoadLayout change nothing.
    // Each value is joined to its name with '=' to match the INI form.
    QStringList lines;
    TRegistry registry(KEY_READ);
    if (!registry.OpenKeyReadOnly(key + u'\\' + section)) return lines;
    QStringList names;
    registry.GetValueNames(names);
    for (const QString& name : names) lines << name + u'=' + registry.ReadString(name);
    return lines;
}

void WriteRegistrySection(const QString& key, const QString& section, const QStringList& names,
                          const QStringList& values) {
    TRegistry registry;
    const QString path = key + u'\\' + section;
    // The old key is deleted first, so entries for columns that are no longer shown do not remain.
    // values[i] is written under names[i].
    if (registry.KeyExists(path)) registry.DeleteKey(path);
    // When the key cannot be created, nothing is written and no warning is shown.
    if (!registry.OpenKey(path, true)) return;
    for (int i = 0; i < names.size(); ++i) registry.WriteString(names[i], values[i]);
}

void Warn(const QString& text) { MessageDlg(text, mtWarning, TMsgDlgButtons{mbOK}); }

}  // namespace

TwwIniAttributes::TwwIniAttributes(TwwCustomDBGrid* owner) : owner_(owner) {}

QString TwwIniAttributes::FileName() const {
    if (!fileName_.isEmpty()) return fileName_;
    const TwwIntl& intl = TwwIntl::Global();
    if (!intl.Connected()) return {};
    if (!intl.IniFileName.isEmpty()) return intl.IniFileName;
    // While designing, or when saving to the registry, no name is derived from the program.
    if (SaveToRegistry || owner_->IsDesigning()) return {};
    return controls::ProgramBaseName() + QStringLiteral(".ini");
}

void TwwIniAttributes::SetFileName(const QString& value) {
    if (value != fileName_) fileName_ = value;
}

QString TwwIniAttributes::SectionName() const {
    if (!sectionName_.isEmpty()) return sectionName_;
    if (owner_->IsDesigning()) return {};
    // Example: form "MainForm" and grid "Grid1" give "MainFormGrid1". Until SetFormName is called,
    // formName_ is empty and the section is the grid's name alone.
    return formName_ + owner_->Name();
}

void TwwIniAttributes::SetSectionName(const QString& value) {
    if (value != sectionName_) sectionName_ = value;
}

void TwwIniAttributes::SetDelimiter(const QString& value) {
    if (value != delimiter_) delimiter_ = value;
}

// The checks run in order and the first failure wins: a registry save without a name, an INI file
// whose directory is missing, then an empty delimiter. A bare file name with no directory passes
// the directory check.
QString TwwIniAttributes::Problem() const {
    const QString fileName = FileName();
    if (SaveToRegistry && fileName.isEmpty()) return QStringLiteral("FileName required when saving to registry");
    if (!SaveToRegistry && !fileName.isEmpty()) {
        const QString directory = ExtractFilePath(fileName);
        if (!directory.isEmpty() && !DirectoryExists(directory)) return QStringLiteral("Directory does not exist");
    }
    if (delimiter_.isEmpty()) return QStringLiteral("Key delimiter required");
    return {};
}

// Width, title and read-only flag joined by the delimiter. Example with ";;": a field 10 wide
// labelled "Name" and read-only gives "10;;Name;;T". With TFields, the flag is T when either the
// field or its Selected line marks it read-only.
QString TwwIniAttributes::EntryValue(int column) const {
    using controls::SelectedPart;
    if (owner_->UseTFields()) {
        const TField* field = owner_->DataLink().GetMappedField(column);
        int index = -1;
        const bool lineReadOnly = FindSelectedLine(owner_->Selected(), field->FieldName(), index) &&
                                  controls::IsSelectedLineReadOnly(owner_->Selected().Strings(index));
        return QString::number(field->DisplayWidth()) + delimiter_ + field->DisplayLabel() + delimiter_ +
               (field->ReadOnly() || lineReadOnly ? QStringLiteral("T") : QStringLiteral("F"));
    }
    const QString line = owner_->Selected().Strings(column);
    const QStringList parts = line.split(kTab);
    // Read-only as stored, even empty; "F" only when the line has no such part.
    QString value = controls::SelectedLinePart(line, SelectedPart::Width) + delimiter_ +
                    controls::SelectedLinePart(line, SelectedPart::Title) + delimiter_ +
                    (parts.size() >= 4 ? parts[3] : QStringLiteral("F"));
    // A fifth part is carried over only when it is non-empty, so a line with an empty fifth part
    // is saved like a four-part one.
    if (parts.size() >= 5 && !parts[4].isEmpty()) value += delimiter_ + parts[4];
    return value;
}

void TwwIniAttributes::SaveLayout(bool destroying) {
    if (owner_->IsDesigning()) return;
    const QString problem = Problem();
    if (!problem.isEmpty()) {
        // The form is going away: nobody is there to read the warning.
        if (!destroying || problem == QLatin1String("Key delimiter required")) Warn(problem);
        return;
    }
    // The column count comes from the data link's map with TFields, and from the Selected lines
    // otherwise. With zero columns nothing is written and the stored section is left as it was.
    const int count = owner_->UseTFields() ? owner_->DataLink().MappedCount() : owner_->Selected().Count();
    if (count == 0) return;
    QStringList names, values;
    for (int i = 0; i < count; ++i) {
        // The entry's name is the mapped field's name, or the Field part of the Selected line.
        names << (owner_->UseTFields()
                      ? owner_->DataLink().GetMappedField(i)->FieldName()
                      : controls::SelectedLinePart(owner_->Selected().Strings(i), controls::SelectedPart::Field));
        values << EntryValue(i);
    }
    if (SaveToRegistry) WriteRegistrySection(FileName(), SectionName(), names, values);
    else ini::ReplaceIniSection(FileName(), SectionName(), names, values);
}

void TwwIniAttributes::LoadLayout() {
    if (owner_->IsDesigning()) return;
    const QString problem = Problem();
    if (!problem.isEmpty()) {
        Warn(problem);
        return;
    }
    TStrings& selected = owner_->Selected();
    // A snapshot taken before loading. It restores Selected after a delimiter error and supplies
    // the lines that CheckNewFields appends.
    const QStringList fallback = selected.ToStringList();
    QStringList entries;
    if (SaveToRegistry) {
        entries = ReadRegistrySection(FileName(), SectionName());
    } else {
        TIniFile ini(FileName());
        ini.ReadSectionValues(SectionName(), entries);
    }
    // An empty or missing section leaves Selected and the layout untouched, with no rebuild.
    if (entries.isEmpty()) return;
    QStringList loaded;
    for (const QString& entry : entries) {
        // An entry without '=' gives -1 here, so both key and value become the whole entry.
        const qsizetype equals = entry.indexOf(u'=');
        const QString key = entry.left(equals);
        QString value = entry.mid(equals + 1);
        // One entry without the delimiter aborts the whole load. Selected is cleared, and it is
        // refilled from the snapshot only when TFields are not used.
        if (!value.contains(delimiter_)) {
            Warn(QStringLiteral("Key Delimiter Not Found"));
            selected.Clear();
            if (!owner_->UseTFields()) selected.SetStrings(fallback);
            return;
        }
        // Left to right, case-sensitively, never rescanning what was put in.
        value.replace(delimiter_, kTab, Qt::CaseSensitive);
        // Example with ";;": "Name=10;;Label;;F" becomes "Name\t10\tLabel\tF".
        loaded << key + kTab + value;
    }
    // Each earlier Selected line whose field name (compared case-insensitively) is absent from the
    // loaded entries is appended. Columns added since the save therefore stay in the grid.
    if (CheckNewFields) {
        for (const QString& line : fallback) {
            const QString field = line.section(kTab, 0, 0).toUpper();
            bool present = false;
            for (const QString& had : loaded) present = present || had.section(kTab, 0, 0).toUpper() == field;
            if (!present) loaded << line;
        }
    }
    selected.SetStrings(loaded);
    // With TFields, each loaded line also sets the matching dataset field's width, label and
    // read-only flag. Lines naming unknown fields stay only in Selected, and a width that is not a
    // number becomes 0.
    if (owner_->UseTFields()) {
        TDataSet* dataSet = owner_->DataLink().DataSet();
        for (const QString& line : loaded) {
            TField* field = dataSet ? dataSet->FindField(line.section(kTab, 0, 0)) : nullptr;
            if (!field) continue;
            field->SetDisplayWidth(controls::SelectedLinePart(line, controls::SelectedPart::Width).toInt());
            field->SetDisplayLabel(controls::SelectedLinePart(line, controls::SelectedPart::Title));
            field->SetReadOnly(controls::IsSelectedLineReadOnly(line));
        }
    }
    owner_->RebuildLayout();
}
