// The recent-file list's entries and their registry values.
#include "util/DvMru.h"

#include "core/util/DvRegistry.h"
#include "core/util/VersionHistory.h"
#include "platform/ui/Menus.h"

namespace {

// Compares in lower case, so "File3" matches the prefix "file".
bool HasPrefix(const QString& valueName, const QString& prefix) {
    return valueName.toLower().startsWith(prefix.toLower());
}

// The first entry equal to name in any letter case, -1 when none.
int IndexOfName(const QStringList& files, const QString& name) {
    for (int i = 0; i < files.size(); ++i)
        if (files[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace

// With no files, the one caption "(Empty)" is returned. Otherwise captions are numbered from 1,
// such as "&1 C:\a.txt", where the ampersand marks the digit as the menu accelerator.
QStringList TDvMru::Captions() const {
    if (files_.isEmpty()) return {QStringLiteral("(Empty)")};
    QStringList captions;
    for (int i = 0; i < files_.size(); ++i) captions << u'&' + QString::number(i + 1) + u' ' + files_[i];
    return captions;
}

// Fills the menu only when it has no items yet, so items already placed there are kept.
void TDvMru::SetMenuItem(TMenuItem* menuItem) {
    menuItem_ = menuItem;
    if (menuItem_ && menuItem_->Count() == 0) ShowEntries();
}

// Rebuilds every item from the captions. The "(Empty)" placeholder is disabled. Real entries
// forward their clicks to OnClick with the clicked item as sender.
void TDvMru::ShowEntries() {
    menuItem_->Clear();
    for (const QString& caption : Captions()) {
        auto* item = new TMenuItem(nullptr);
        item->SetCaption(caption);
        if (files_.isEmpty()) item->SetEnabled(false);
        else item->OnClick = [this](QObject* sender) { ui::Fire(OnClick, sender); };
        menuItem_->Add(item);
    }
}

// Negative values are ignored. Without a menu item the limit is stored but the list is neither
// trimmed nor shown.
void TDvMru::SetMaxItems(int maxItems) {
    if (maxItems < 0) return;
    maxItems_ = maxItems;
    if (!menuItem_) return;
    while (files_.size() > maxItems_) files_.removeLast();
    ShowEntries();
}

// A name already present in any letter case moves to the front in its new spelling. A new name
// drops the last entry when the list is full. With a limit of 3 and [a,b,c], adding d gives
// [d,a,b], and adding B gives [B,a,c].
void TDvMru::AddFile(const QString& fileName) {
    if (!menuItem_) return;
    const QString name = fileName.trimmed();
    // A list that may hold no entry stays empty; a blank name is no file.
    if (maxItems_ == 0 || name.isEmpty()) return;
    const int found = IndexOfName(files_, name);
    if (found >= 0) files_.removeAt(found);
    else if (files_.size() >= maxItems_) files_.removeLast();
    files_.prepend(name);
    ShowEntries();
}

void TDvMru::RemoveFile(const QString& fileName) {
    if (!menuItem_) return;
    const int found = IndexOfName(files_, fileName.trimmed());
    if (found < 0) return;
    files_.removeAt(found);
    ShowEntries();
}

void TDvMru::Clear() {
    if (!menuItem_) return;
    files_.clear();
    ShowEntries();
}

QString TDvMru::GetFileName(int index) const { return files_.value(index); }

// Value names are walked from the end and each file is prepended, so the first name ends up first.
// With a limit of 2 and File0, File1, File2, the list becomes [File0, File1].
void TDvMru::LoadFromRegistry(const QString& key, const QString& prefix) {
    if (!menuItem_) return;
    Clear();
    TDvRegistry reg(KEY_READ);
    if (!VersionHistory->OpenReadKey(reg, key)) return;
    QStringList names;
    reg.GetValueNames(names);
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        if (!HasPrefix(*it, prefix)) continue;
        const QString file = reg.ReadStringDefault(*it, QString());
        if (!file.isEmpty()) AddFile(file);
    }
}

// Every value with the prefix is deleted first, so a shorter list leaves no stale higher numbers.
// The files are then written as prefix0, prefix1 and so on, in list order.
void TDvMru::SaveToRegistry(const QString& key, const QString& prefix) const {
    if (!menuItem_) return;
    TDvRegistry reg;
    if (!VersionHistory->OpenWriteKey(reg, key)) return;
    QStringList names;
    reg.GetValueNames(names);
    for (const QString& name : names)
        if (HasPrefix(name, prefix)) reg.DeleteValue(name);
    for (int i = 0; i < files_.size(); ++i) reg.WriteString(prefix + QString::number(i), files_[i]);
}
