// Tagged values of the binary component stream, read with every length checked against the stream.
#include "platform/rtl/ComponentStreamValues.h"

#include "platform/rtl/Exceptions.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

namespace rtl {

// The stream's 80-bit float keeps an explicit integer bit, so a nonzero value's mantissa always
// has its top bit set. Zero stays all zero, and signbit still marks -0.0 as negative.
void DoubleToExtended(double value, quint8 (&bytes)[10]) {
    quint64 mantissa = 0;
    quint16 exponent = 0;
    if (std::isnan(value)) {
        // A quiet NaN: the integer bit plus the top fraction bit. The exponent field is all ones,
        // the same as for infinity.
        mantissa = 0xC000000000000000ULL;
        exponent = 0x7FFF;
    } else if (std::isinf(value)) {
        mantissa = 0x8000000000000000ULL;
        exponent = 0x7FFF;
    } else if (value != 0) {
        int power = 0;
        // A double's 53 bits fit the 64-bit mantissa exactly.
        const double fraction = std::frexp(std::fabs(value), &power);
        // frexp gives a fraction in [0.5, 1); times 2^64 it is below 2^64 and needs at most 53
        // bits, so the cast is exact. For 1.0, frexp gives 0.5 and power 1, so the mantissa is
        // 0x8000000000000000 and the exponent 16383.
        mantissa = static_cast<quint64>(std::ldexp(fraction, 64));
        exponent = static_cast<quint16>(power - 1 + 16383);
    }
    if (std::signbit(value)) exponent |= 0x8000;
    qToLittleEndian(mantissa, bytes);
    qToLittleEndian(exponent, bytes + 8);
}

// Inverse of DoubleToExtended: the value is mantissa * 2^(exponent - 16383 - 63), so mantissa 2^63
// with exponent 16383 gives 1.0.
double ExtendedToDouble(const quint8 (&bytes)[10]) {
    const quint64 mantissa = qFromLittleEndian<quint64>(bytes);
    const quint16 signAndExponent = qFromLittleEndian<quint16>(bytes + 8);
    const int exponent = signAndExponent & 0x7FFF;
    double magnitude;
    // Shifting left drops the integer bit, so only a zero fraction counts as infinity and any
    // other bit pattern reads as NaN.
    if (exponent == 0x7FFF)
        magnitude =
            (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
    else magnitude = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    return (signAndExponent & 0x8000) ? -magnitude : magnitude;
}

// ---- ValueWriter

template <class T>
void ValueWriter::Little(T value) {
    quint8 bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    Raw(bytes, sizeof(T));
}

void ValueWriter::WriteSignature() { Raw(kBinarySignature, 4); }

// With no flags, nothing is written, so the reader's ReadPrefix finds the name's length byte
// directly.
void ValueWriter::WritePrefix(quint8 flags, int childPos) {
    if (flags == 0) return;
    // The high nibble 0xF0 is what ReadPrefix tests for to recognise a flags byte; only the low
    // four bits carry flags.
    const quint8 prefix = 0xF0 | (flags & 0x0F);
    Raw(&prefix, 1);
    if (flags & ffChildPos) WriteInteger(childPos);
}

void ValueWriter::WriteStr(const QString& text) {
    const QByteArray bytes = text.toLatin1().left(255);
    const quint8 length = static_cast<quint8>(bytes.size());
    Raw(&length, 1);
    Raw(bytes.constData(), bytes.size());
}

void ValueWriter::WriteValue(TValueType type) { Raw(&type, 1); }

// Picks the narrowest tag: 100 takes vaInt8, 200 and -129 take vaInt16, 70000 takes vaInt32.
void ValueWriter::WriteInteger(qint64 value) {
    if (value >= -128 && value <= 127) {
        WriteValue(vaInt8);
        Little(static_cast<qint8>(value));
    } else if (value >= -32768 && value <= 32767) {
        WriteValue(vaInt16);
        Little(static_cast<qint16>(value));
    } else if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()) {
        WriteValue(vaInt32);
        Little(static_cast<qint32>(value));
    } else {
        WriteValue(vaInt64);
        Little(value);
    }
}

void ValueWriter::WriteFloat(double value) {
    WriteValue(vaExtended);
    quint8 bytes[10];
    DoubleToExtended(value, bytes);
    Raw(bytes, 10);
}

void ValueWriter::WriteSingle(float value) {
    WriteValue(vaSingle);
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    Little(bits);
}

// The caller scales the value first, so 1.5 arrives as 15000.
void ValueWriter::WriteCurrency(qint64 scaled) {
    WriteValue(vaCurrency);
    Little(scaled);
}

// The double's bits are stored unchanged, with no conversion to the extended form.
void ValueWriter::WriteDate(double value) {
    WriteValue(vaDate);
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    Little(bits);
}

namespace {

bool IsLatin1Text(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0xFF) return false;
    return true;
}

}  // namespace

// Latin-1 text of up to 255 bytes gets a one-byte length (vaString); longer Latin-1 text gets a
// 32-bit length (vaLString). Anything with a character above 0xFF is written as UTF-16 code units
// after a 32-bit count of units (vaWString).
void ValueWriter::WriteString(const QString& text) {
    if (IsLatin1Text(text)) {
        const QByteArray bytes = text.toLatin1();
        if (bytes.size() <= 255) {
            WriteValue(vaString);
            const quint8 length = static_cast<quint8>(bytes.size());
            Raw(&length, 1);
        } else {
            WriteValue(vaLString);
            Little(static_cast<qint32>(bytes.size()));
        }
        Raw(bytes.constData(), bytes.size());
        return;
    }
    WriteValue(vaWString);
    Little(static_cast<qint32>(text.size()));
    for (QChar c : text) Little(static_cast<quint16>(c.unicode()));
}

void ValueWriter::WriteIdent(const QString& ident) {
    // The match ignores case, so "TRUE" is written as vaTrue, and ReadIdent returns it as "True".
    if (ident.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0) WriteValue(vaNil);
    else if (ident.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) WriteValue(vaFalse);
    else if (ident.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) WriteValue(vaTrue);
    else {
        WriteValue(vaIdent);
        WriteStr(ident);
    }
}

void ValueWriter::WriteSet(const QStringList& names) {
    WriteValue(vaSet);
    for (const QString& name : names) WriteStr(name);
    // An empty name ends the set; SetAfter stops at the first empty name it reads.
    WriteStr(QString());
}

void ValueWriter::WriteBinary(const QByteArray& bytes) {
    WriteValue(vaBinary);
    Little(static_cast<qint32>(bytes.size()));
    Raw(bytes.constData(), bytes.size());
}

// ---- ValueReader

ValueReader::ValueReader(TStream& stream) : stream_(stream), size_(stream.Size()), position_(stream.Position()) {}

// Declared [[noreturn]], which is why the switch defaults that call it need no return after them.
void ValueReader::InvalidValue() { throw EReadError(QStringLiteral("Invalid property value")); }

// Keeps the cached position inside [0, size_] and moves the stream with it, so later length checks
// use the real offset.
void ValueReader::SetPosition(qint64 position) {
    position_ = qBound<qint64>(0, position, size_);
    stream_.SetPosition(position_);
}

void ValueReader::Raw(void* data, qint64 count) {
    // Comparing against size_ - position_ instead of adding to position_ keeps the check from
    // overflowing on a huge count.
    if (count < 0 || count > size_ - position_) throw EReadError(QStringLiteral("Stream read error"));
    stream_.ReadBuffer(data, count);
    position_ += count;
}

QByteArray ValueReader::Bytes(qint64 count) {
    // Checked before the buffer is made: a hostile length must not allocate.
    if (count < 0 || count > size_ - position_) throw EReadError(QStringLiteral("Stream read error"));
    QByteArray bytes(count, Qt::Uninitialized);
    Raw(bytes.data(), count);
    return bytes;
}

template <class T>
T ValueReader::Little() {
    quint8 bytes[sizeof(T)];
    Raw(bytes, sizeof(T));
    return qFromLittleEndian<T>(bytes);
}

// The 32-bit length is signed on the wire; a negative one is rejected before it can reach Bytes.
qint64 ValueReader::Length() {
    const qint32 length = Little<qint32>();
    if (length < 0) InvalidValue();
    return length;
}

double ValueReader::Finite(double value) {
    // Infinities and NaN make no length, size or number the engine can use.
    if (!std::isfinite(value)) InvalidValue();
    return value;
}

void ValueReader::ReadSignature() {
    char signature[4];
    // Checked before Raw so that a short stream reports a bad format and not a read error.
    if (size_ - position_ < 4) throw EReadError(QStringLiteral("Invalid stream format"));
    Raw(signature, 4);
    if (std::memcmp(signature, kBinarySignature, 4) != 0) throw EReadError(QStringLiteral("Invalid stream format"));
}

void ValueReader::ReadPrefix(quint8& flags, int& childPos) {
    flags = 0;
    childPos = -1;
    // At the end of the stream there is neither flags nor a name, so the defaults (0, -1) stand.
    if (AtEnd()) return;
    const quint8 first = Little<quint8>();
    // Any byte without the 0xF0 high nibble belongs to what follows (the class name's length), so
    // it is put back.
    if ((first & 0xF0) != 0xF0) {
        SetPosition(position_ - 1);
        return;
    }
    flags = first & 0x0F;
    if (flags & ffChildPos) childPos = ReadInteger();
}

QString ValueReader::ReadStr() {
    const quint8 length = Little<quint8>();
    return QString::fromLatin1(Bytes(length));
}

TValueType ValueReader::ReadValue() {
    const quint8 tag = Little<quint8>();
    // vaDouble is the highest tag; vaNull and vaCollection still pass here and are left to the
    // caller to accept or reject.
    if (tag > vaDouble) InvalidValue();
    return static_cast<TValueType>(tag);
}

bool ValueReader::EndOfList() {
    // Peeked raw: before a name or an object record the byte is a length or a flags byte, not a tag.
    if (AtEnd()) throw EReadError(QStringLiteral("Stream read error"));
    const quint8 next = Little<quint8>();
    SetPosition(position_ - 1);
    return next == 0;
}

// Reads the tag, checks it as ReadValue does, then steps back one byte so the value can be read in
// full.
TValueType ValueReader::NextValue() {
    const TValueType type = ReadValue();
    SetPosition(position_ - 1);
    return type;
}

void ValueReader::CheckValue(TValueType type) {
    if (ReadValue() != type) InvalidValue();
}

qint64 ValueReader::IntegerAfter(TValueType type) {
    switch (type) {
        case vaInt8: return Little<qint8>();
        case vaInt16: return Little<qint16>();
        case vaInt32: return Little<qint32>();
        case vaInt64: return Little<qint64>();
        default: InvalidValue();
    }
}

int ValueReader::ReadInteger() {
    const qint64 value = IntegerAfter(ReadValue());
    // A vaInt64 value outside the 32-bit range raises instead of being cut short.
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()) InvalidValue();
    return static_cast<int>(value);
}

qint64 ValueReader::ReadInt64() { return IntegerAfter(ReadValue()); }

bool ValueReader::ReadBoolean() {
    const TValueType type = ReadValue();
    if (type != vaTrue && type != vaFalse) InvalidValue();
    return type == vaTrue;
}

double ValueReader::FloatAfter(TValueType type) {
    switch (type) {
        case vaExtended: {
            quint8 bytes[10];
            Raw(bytes, 10);
            return Finite(ExtendedToDouble(bytes));
        }
        case vaDouble:
        case vaDate: {
            const quint64 bits = Little<quint64>();
            double value;
            std::memcpy(&value, &bits, 8);
            return Finite(value);
        }
        case vaSingle: {
            const quint32 bits = Little<quint32>();
            float value;
            std::memcpy(&value, &bits, 4);
            return Finite(value);
        }
        case vaCurrency: return static_cast<double>(CurrencyAfter()) / 10000.0;
        // Integer tags fall through to IntegerAfter, which also raises for any non-numeric tag.
        default: return static_cast<double>(IntegerAfter(type));
    }
}

qint64 ValueReader::CurrencyAfter() { return Little<qint64>(); }

double ValueReader::ReadFloat() { return FloatAfter(ReadValue()); }

float ValueReader::ReadSingle() {
    const double value = ReadFloat();
    // A finite double too large for a float, such as 1e39, raises instead of becoming an infinity.
    if (std::fabs(value) > std::numeric_limits<float>::max()) InvalidValue();
    return static_cast<float>(value);
}

qint64 ValueReader::ReadCurrency() {
    const TValueType type = ReadValue();
    if (type == vaCurrency) return CurrencyAfter();
    // A non-currency number is scaled by 10000: 1.25 becomes 12500. The 9.2e18 limit keeps llround
    // within qint64, whose maximum is about 9.22e18.
    const double value = FloatAfter(type) * 10000.0;
    if (std::fabs(value) >= 9.2e18) InvalidValue();
    return std::llround(value);
}

QString ValueReader::StringAfter(TValueType type) {
    switch (type) {
        case vaString: return QString::fromLatin1(Bytes(Little<quint8>()));
        case vaLString: return QString::fromLatin1(Bytes(Length()));
        case vaUTF8String: return QString::fromUtf8(Bytes(Length()));
        case vaWString: {
            const qint64 count = Length();
            // The count is compared with half of the remaining bytes before count * 2 is used, so
            // no UTF-16 buffer is sized from a length the stream cannot supply.
            if (count > (size_ - position_) / 2) throw EReadError(QStringLiteral("Stream read error"));
            const QByteArray bytes = Bytes(count * 2);
            QString text(count, Qt::Uninitialized);
            for (qint64 i = 0; i < count; ++i) text[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
            return text;
        }
        default: InvalidValue();
    }
}

QString ValueReader::ReadString() { return StringAfter(ReadValue()); }

QString ValueReader::IdentAfter(TValueType type) {
    switch (type) {
        case vaIdent: return ReadStr();
        case vaFalse: return QStringLiteral("False");
        case vaTrue: return QStringLiteral("True");
        case vaNil: return QStringLiteral("nil");
        default: InvalidValue();
    }
}

QString ValueReader::ReadIdent() { return IdentAfter(ReadValue()); }

QStringList ValueReader::SetAfter() {
    QStringList names;
    // Names are read until an empty one, which is the terminator WriteSet emits.
    for (QString name = ReadStr(); !name.isEmpty(); name = ReadStr()) names.append(name);
    return names;
}

QStringList ValueReader::ReadSet() {
    CheckValue(vaSet);
    return SetAfter();
}

QByteArray ValueReader::BinaryAfter() { return Bytes(Length()); }

QByteArray ValueReader::ReadBinary() {
    CheckValue(vaBinary);
    return BinaryAfter();
}

void ValueReader::SkipValue() { Skip(0); }

// Each vaList raises the depth by one, so a stream nested past kMaxStreamNesting raises instead of
// exhausting the call stack. Each case reads its value fully, so every length and float check
// above still applies while skipping.
void ValueReader::Skip(int depth) {
    const TValueType type = ReadValue();
    switch (type) {
        case vaList:
            if (depth >= kMaxStreamNesting) throw EReadError(QStringLiteral("Stream nesting too deep"));
            while (!EndOfList()) Skip(depth + 1);
            ReadListEnd();
            return;
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64: IntegerAfter(type); return;
        case vaExtended:
        case vaDouble:
        case vaDate:
        case vaSingle:
        case vaCurrency: FloatAfter(type); return;
        case vaString:
        case vaLString:
        case vaWString:
        case vaUTF8String: StringAfter(type); return;
        case vaIdent:
        case vaFalse:
        case vaTrue:
        case vaNil: IdentAfter(type); return;
        case vaBinary: BinaryAfter(); return;
        case vaSet: SetAfter(); return;
        // vaNull outside a list, and vaCollection, land here and raise.
        default: InvalidValue();
    }
}

}  // namespace rtl
