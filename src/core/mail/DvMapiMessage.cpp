// The message's recipient and attachment lists.
#include "core/mail/DvMapiMessage.h"

void TDvMapiRecipList::Add(qint32 recipClass, const QString& name, const QString& address) {
    // An empty name falls back to the address as passed, so each recipient has a display name; the
    // stored address gets the "SMTP:" prefix that XdgEmailArguments strips again.
    recips_.append({recipClass, name.isEmpty() ? address : name, QStringLiteral("SMTP:") + address});
}

void TDvMapiRecipList::Clear() { recips_.clear(); }

void TDvMapiFileDescList::Add(const QString& pathName, const QString& fileName) {
    TDvMapiFileDesc file;
    file.PathName = pathName;
    file.FileName = fileName;
    files_.append(file);
}

void TDvMapiFileDescList::Clear() { files_.clear(); }
