// The binary component-stream encoding: value tags, and a reader and writer of tagged values over a stream.
#pragma once

#include "platform/rtl/Streams.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The tag in front of every value of a binary component stream.
enum TValueType : quint8 {
    vaNull,
    vaList,
    vaInt8,
    vaInt16,
    vaInt32,
    vaExtended,
    vaString,
    vaIdent,
    vaFalse,
    vaTrue,
    vaBinary,
    vaSet,
    vaLString,
    vaNil,
    vaCollection,
    vaSingle,
    vaCurrency,
    vaDate,
    vaWString,
    vaInt64,
    vaUTF8String,
    vaDouble
};

// The flags an object record may carry in front of its class name.
enum TFilerFlag : quint8 { ffInherited = 0x1, ffChildPos = 0x2, ffInline = 0x4 };

namespace rtl {

// Objects and lists nest no deeper than this; a stream is user input and recursion must stay bounded.
inline constexpr int kMaxStreamNesting = 64;

// The four bytes that open a binary component stream.
inline constexpr char kBinarySignature[] = "TPF0";

// The 80-bit extended float of the stream, little-endian, converted exactly from and to a double.
void DoubleToExtended(double value, quint8 (&bytes)[10]);
double ExtendedToDouble(const quint8 (&bytes)[10]);

// Writes tagged values; integers take the smallest tag that holds them.
class ValueWriter {
public:
    explicit ValueWriter(TStream& stream) : stream_(stream) {}

    void WriteSignature();
    // The flags byte and, with ffChildPos, the position; nothing for no flags.
    void WritePrefix(quint8 flags, int childPos);
    // A length-prefixed name of at most 255 bytes (class, component and property names).
    void WriteStr(const QString& text);
    void WriteValue(TValueType type);
    void WriteListBegin() { WriteValue(vaList); }
    void WriteListEnd() { WriteValue(vaNull); }
    void WriteInteger(qint64 value);
    void WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }
    void WriteFloat(double value);
    void WriteSingle(float value);
    // The value times 10000.
    void WriteCurrency(qint64 scaled);
    void WriteDate(double value);
    // Latin-1 text as a short or long string, anything else as a wide string.
    void WriteString(const QString& text);
    // "nil", "True" and "False" take their own tags.
    void WriteIdent(const QString& ident);
    void WriteSet(const QStringList& names);
    void WriteBinary(const QByteArray& bytes);

private:
    void Raw(const void* data, qint64 count) { stream_.WriteBuffer(data, count); }
    template <class T>
    void Little(T value);

    TStream& stream_;
};

// Reads tagged values. Every length is checked against what is left of the stream before anything is
// allocated, and a truncated, unknown or misplaced value raises EReadError; nothing reads past the end.
class ValueReader {
public:
    explicit ValueReader(TStream& stream);

    qint64 Position() const { return position_; }
    // Moves back to a position read before.
    void SetPosition(qint64 position);
    bool AtEnd() const { return position_ >= size_; }

    // Raises EReadError "Invalid stream format" unless "TPF0" follows.
    void ReadSignature();
    // The flags byte when there is one (0 otherwise) and the child position (-1 without).
    void ReadPrefix(quint8& flags, int& childPos);
    QString ReadStr();
    TValueType ReadValue();
    TValueType NextValue();
    // The zero byte that ends a list, a property list or a list of objects follows.
    bool EndOfList();
    void ReadListEnd() { CheckValue(vaNull); }
    // Any integer tag; a value outside 32 bits raises.
    int ReadInteger();
    qint64 ReadInt64();
    bool ReadBoolean();
    // An extended, double or single; an integer is taken as a float too.
    double ReadFloat();
    float ReadSingle();
    qint64 ReadCurrency();
    QString ReadString();
    // An identifier, or "nil", "True", "False" from their tags.
    QString ReadIdent();
    QStringList ReadSet();
    QByteArray ReadBinary();
    // Reads past the next value, lists included.
    void SkipValue();

    // Reading the value that follows a tag already read.
    qint64 IntegerAfter(TValueType type);
    double FloatAfter(TValueType type);
    // The currency value times 10000.
    qint64 CurrencyAfter();
    QString StringAfter(TValueType type);
    QString IdentAfter(TValueType type);
    QStringList SetAfter();
    QByteArray BinaryAfter();

    // Raises EReadError "Invalid property value".
    [[noreturn]] static void InvalidValue();

private:
    void CheckValue(TValueType type);
    void Raw(void* data, qint64 count);
    QByteArray Bytes(qint64 count);
    qint64 Length();
    template <class T>
    T Little();
    double Finite(double value);
    void Skip(int depth);

    TStream& stream_;
    qint64 size_;
    qint64 position_;
};

}  // namespace rtl
