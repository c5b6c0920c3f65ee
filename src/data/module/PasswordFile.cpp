// Writing and reading the scrambled password file.
#include "data/module/PasswordFile.h"

#include "data/module/PasswordScramble.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/PrivateFile.h"
#include "platform/rtl/Random.h"

#include <QFile>
#include <QStringDecoder>

namespace data {
namespace {

// The unscrambled content is laid out as bytes 0 to 4 of random salt, bytes 5 and 6 holding the
// password's byte count as decimal digits, and the password from byte 7 on. PasswordFileContent
// writes at these offsets and ReadPasswordFile reads at them, so the two stay in step only while
// both use these constants.
constexpr int kSaltLength = 5;
constexpr int kLengthDigits = 2;
constexpr int kPasswordStart = kSaltLength + kLengthDigits;
// Content shorter than this is padded with random bytes. Every password of up to 26 bytes (33
// minus 7) therefore yields 33 bytes; for example, a 3-byte password gives 5+2+3 = 10 bytes plus
// 23 filler bytes.
constexpr int kShortFileLength = 33;

// Passwords of Latin-1 characters take one byte each, as files of older versions hold them; others UTF-8.
QByteArray PasswordBytes(const QString& password) {
    for (QChar ch : password)
        if (ch.unicode() > 0xFF) return password.toUtf8();
    return password.toLatin1();
}

// Undoes PasswordBytes. The bytes count as UTF-8 only when they decode without error and to fewer
// characters than bytes, which means some character took several bytes. "€" (3 bytes) decodes to 1
// character and is kept. A Latin-1 "é" (one byte E9) fails to decode, and ASCII decodes to as many
// characters as bytes, so both fall back to Latin-1.
QString PasswordText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    const bool multiByte = decoded.size() != bytes.size();
    return !utf8.hasError() && multiByte ? decoded : QString::fromLatin1(bytes);
}

// A byte from 1 to 254, never 0 or 255.
char RandomByte() { return static_cast<char>(Random(254) + 1); }

// The file's scrambled content for the password.
QByteArray PasswordFileContent(const QString& password) {
    const QByteArray bytes = PasswordBytes(password);
    // The limit is on bytes, not characters, because the count must fit in kLengthDigits digits. A
    // password of 40 characters that each need three UTF-8 bytes is 120 bytes and is refused.
    if (bytes.size() > kMaxPasswordFileLength)
        throw EWriteError(
            QStringLiteral("A password file holds passwords of at most %1 characters").arg(kMaxPasswordFileLength));
    QByteArray plain;
    for (int i = 0; i < kSaltLength; ++i) plain.append(RandomByte());
    // The count is zero-padded (5 becomes "05"), so the password always starts at kPasswordStart.
    plain.append(QByteArray::number(bytes.size()).rightJustified(kLengthDigits, '0'));
    plain.append(bytes);
    while (plain.size() < kShortFileLength) plain.append(RandomByte());
    return ScrambleText(plain, kPasswordFileKeyWord, 0);
}

// Raises what the writer's outcome says.
void RaiseUnlessWritten(PrivateFileOutcome outcome, const QString& fileName, const QString& error) {
    // Written returns without raising; the other two outcomes raise with the writer's error text
    // after the file name.
    switch (outcome) {
        case PrivateFileOutcome::Written: return;
        case PrivateFileOutcome::CannotCreate:
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, error));
        case PrivateFileOutcome::CannotWrite:
            throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, error));
    }
}

}  // namespace

QString PasswordFileName(const QString& databaseFileName) {
    return ChangeFileExt(databaseFileName, QStringLiteral(".pwd"));
}

void WritePasswordFile(const QString& fileName, const QString& password, const QString& databaseFileName) {
    // The file opens the database: whoever may read the database may read it, and nobody else.
    const QByteArray content = PasswordFileContent(password);
    QString error;
    RaiseUnlessWritten(WritePrivateFile(fileName, content, error, databaseFileName), fileName, error);
}

QString PendingPasswordFileName(const QString& databaseFileName) {
    return PasswordFileName(databaseFileName) + QStringLiteral(".new");
}

void WritePendingPasswordFile(const QString& databaseFileName, const QString& password) {
    const QString fileName = PendingPasswordFileName(databaseFileName);
    // An empty password writes an empty file instead of scrambled content. SettlePasswordChange
    // reads a zero-size pending file as a change that drops the password file, and
    // CompletePasswordChange then removes the remembered file.
    const QByteArray content = password.isEmpty() ? QByteArray() : PasswordFileContent(password);
    QString error;
    RaiseUnlessWritten(CreatePrivateFile(fileName, content, error, databaseFileName), fileName, error);
}

std::optional<QString> ReadPasswordFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // At most kMaxScrambleLength bytes are read and unscrambled; the length digits are then taken
    // from offset kSaltLength.
    const QByteArray plain = UnscrambleText(file.read(kMaxScrambleLength), kPasswordFileKeyWord);
    bool isNumber = false;
    const int length = plain.mid(kSaltLength, kLengthDigits).toInt(&isNumber);
    // Digits that are not a number, or a count of zero or less, give an empty password rather than
    // none. Callers can therefore tell a missing or unopenable file (none) from a damaged one
    // (empty), as SettlePasswordChange does.
    if (!isNumber || length <= 0) return QString();
    return PasswordText(plain.mid(kPasswordStart, length));
}

}  // namespace data
