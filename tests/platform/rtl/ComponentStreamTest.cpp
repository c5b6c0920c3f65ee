// The binary component-stream encoding, its text form and the conversions, with malformed input.
#include "platform/rtl/ComponentStreamText.h"
#include "platform/rtl/ComponentStreamValues.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

QByteArray ToBinary(const QByteArray& text) { return ObjectTextToBinary(text); }

QByteArray ToText(const QByteArray& binary) { return ObjectBinaryToText(binary); }

// Every kind of value the text form knows, nested objects, flags and a long string.
const QByteArray kSampleText =
    "object Report1: TppReport\r\n"
    "  Caption = 'It''s #1'#13#10'done'#233#8364\r\n"
    "  Columns = 2\r\n"
    "  Width = -40000\r\n"
    "  Big = 5000000000\r\n"
    "  Ratio = 0.1\r\n"
    "  Whole = 3.0\r\n"
    "  Height = 12.5s\r\n"
    "  Price = 1.5c\r\n"
    "  Owed = -0.0001c\r\n"
    "  Stamp = 44000.25d\r\n"
    "  Units = utMillimeters\r\n"
    "  Visible = False\r\n"
    "  AutoStop = True\r\n"
    "  DataPipeline = nil\r\n"
    "  Font.Style = [fsBold, fsItalic]\r\n"
    "  Empty = []\r\n"
    "  Lines.Strings = (\r\n"
    "    'a'\r\n"
    "    ''\r\n"
    "    (\r\n"
    "      1\r\n"
    "      2))\r\n"
    "  Data = {\r\n"
    "    00FF10}\r\n"
    "  Long = '0123456789012345678901234567890123456789012345678901234567890123' +\r\n"
    "    '4567'\r\n"
    "  object ppHeaderBand1: TppHeaderBand\r\n"
    "    mmHeight = 13229\r\n"
    "    object ppLabel1: TppLabel\r\n"
    "    end\r\n"
    "  end\r\n"
    "  inherited ppGroup1: TppGroup [3]\r\n"
    "  end\r\n"
    "  object TppDetailBand\r\n"
    "  end\r\n"
    "end\r\n";

}  // namespace

TEST(ComponentStream, IntegersTakeTheSmallestTag) {
    // Each case gives the value, the tag its first byte must carry and the total size: one tag
    // byte plus 1, 2, 4 or 8 bytes of value.
    struct Case {
        qint64 value;
        TValueType tag;
        int bytes;
    };
    // The limits of each width take that width and one past them the next: 127 fits one value
    // byte, 128 needs two, 32768 four and 2147483648 eight.
    const Case cases[] = {{0, vaInt8, 2},
                          {-128, vaInt8, 2},
                          {127, vaInt8, 2},
                          {128, vaInt16, 3},
                          {-32768, vaInt16, 3},
                          {32768, vaInt32, 5},
                          {-2147483648LL, vaInt32, 5},
                          {2147483648LL, vaInt64, 9}};
    for (const Case& c : cases) {
        TMemoryStream stream;
        rtl::ValueWriter(stream).WriteInteger(c.value);
        EXPECT_EQ(stream.Size(), c.bytes) << c.value;
        EXPECT_EQ(quint8(stream.Memory()[0]), c.tag) << c.value;
        // The writer leaves the position at the end of what it wrote, so it is set back to 0
        // before reading.
        stream.SetPosition(0);
        EXPECT_EQ(rtl::ValueReader(stream).ReadInt64(), c.value);
    }
}

TEST(ComponentStream, ExtendedFloatsConvertExactly) {
    // The values include -0.0, the smallest denormal 4.9e-324 and the largest finite double, each
    // of which must come back unchanged from the ten-byte form.
    for (double value : {0.0, -0.0, 1.0, -2.5, 0.1, 1e-300, 1.7976931348623157e308, 4.9e-324, 123456.789}) {
        quint8 bytes[10];
        rtl::DoubleToExtended(value, bytes);
        EXPECT_EQ(rtl::ExtendedToDouble(bytes), value);
        // EXPECT_EQ counts -0.0 equal to 0.0, so the sign is checked on its own.
        EXPECT_EQ(std::signbit(rtl::ExtendedToDouble(bytes)), std::signbit(value));
    }
    // 1.0: the mantissa's integer bit set, the exponent at its bias.
    quint8 one[10];
    rtl::DoubleToExtended(1.0, one);
    // The hex lists the bytes in stream order: eight of mantissa, lowest first, then two holding
    // exponent and sign.
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(one), 10).toHex(), "0000000000000080ff3f");
}

TEST(ComponentStream, StringsTakeTheirForms) {
    struct Case {
        QString text;
        TValueType tag;
    };
    // An empty string and "café" take the short form, 256 characters are past what it holds and
    // take the long one, and a euro sign forces the wide form even in a two-character string.
    const Case cases[] = {{QString(), vaString},
                          {QStringLiteral("caf\u00e9"), vaString},
                          {QString(256, u'x'), vaLString},
                          {QStringLiteral("\u20ac5"), vaWString}};
    for (const Case& c : cases) {
        TMemoryStream stream;
        rtl::ValueWriter(stream).WriteString(c.text);
        EXPECT_EQ(quint8(stream.Memory()[0]), c.tag);
        stream.SetPosition(0);
        EXPECT_EQ(rtl::ValueReader(stream).ReadString(), c.text);
    }
}

// The sample must come back byte for byte, CRLF line ends and indentation included, and converting
// that text again must give the same binary. The Long value shows the text form cutting a string
// after 64 characters into pieces joined with " +".
TEST(ComponentStream, TextToBinaryToTextIsTheSame) {
    const QByteArray binary = ToBinary(kSampleText);
    EXPECT_TRUE(binary.startsWith("TPF0"));
    EXPECT_EQ(ToText(binary), kSampleText);
    EXPECT_EQ(ToBinary(ToText(binary)), binary);
}

TEST(ComponentStream, BinaryRecordHasTheClassLibraryLayout) {
    const QByteArray binary = ToBinary(
        "object Report1: TppReport\n  Columns = 2\n  object ppLabel1: TppLabel\n  end\n"
        "  inherited G: TppGroup [3]\n  end\nend\n");
    QByteArray expected("TPF0");
    // Each name is preceded by its length byte, 9 for "TppReport" and 7 for "Report1", with the
    // class name before the object name.
    expected += "\x09TppReport\x07Report1";
    expected +=
        "\x07"
        "Columns"
        "\x02\x02";
    // A zero byte ends Report1's properties; ppLabel1 is then followed by two, one ending its
    // properties and one its children.
    expected += '\0';
    expected += "\x08TppLabel\x08ppLabel1";
    expected += QByteArray("\0\0", 2);
    // The inherited child carries extra bytes before its class name, ending in the 3 of its [3].
    expected += "\xF3\x02\x03\x08TppGroup\x01G";
    expected += QByteArray("\0\0", 2);
    // The last zero byte closes Report1's list of children.
    expected += '\0';
    EXPECT_EQ(binary.toHex(' '), expected.toHex(' '));
}

TEST(ComponentStream, TextAcceptsOtherSpellings) {
    // $ marks hexadecimal, also after a minus, and #$41 is a character code in hex joined straight
    // to a quoted string; the text form gives them back as 255, -16, 'Ab' and 1000.0.
    const QByteArray text = ToText(ToBinary("object A: TX\n  N = $FF\n  M = -$10\n  S = #$41'b'\n  F = 1e3\nend\n"));
    EXPECT_EQ(text, "object A: TX\r\n  N = 255\r\n  M = -16\r\n  S = 'Ab'\r\n  F = 1000.0\r\nend\r\n");
}

TEST(ComponentStream, MalformedTextNamesTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "'object' expected on line 1"},
        {"thing A: TX\nend\n", "'object' expected on line 1"},
        {"object A: TX\n  N =", "Value expected on line 2"},
        {"object A: TX\n  N 5\nend\n", "'=' expected on line 2"},
        {"object A: TX\n  N = 'open\nend\n", "Unterminated string on line 2"},
        {"object A: TX\n  N = 99999999999999999999\nend\n", "Invalid integer value on line 2"},
        {"object A: TX\n  N = 1.5.5\nend\n", "Invalid floating point value on line 2"},
        {"object A: TX\n  N = 1e999\nend\n", "Invalid floating point value on line 2"},
        {"object A: TX\n  N = 1.23456c\nend\n", "Invalid floating point value on line 2"},
        {"object A: TX\n  N = #70000\nend\n", "Invalid character code on line 2"},
        {"object A: TX\n  N = {\n 0G}\nend\n", "Invalid binary value on line 3"},
        {"object A: TX\n  N = {012}\nend\n", "Invalid binary value on line 2"},
        {"object A: TX\n  N = {01\n", "'}' expected on line 3"},
        {"object A: TX\n  N = [a b]\nend\n", "',' expected on line 2"},
        {"object A: TX\n  N = 'a' +\nend\n", "String expected on line 3"},
        {"object A: TX\n  N = ?\nend\n", "Invalid property value on line 2"},
        {"object A: TX\n  object B: TY\n", "Identifier expected on line 3"},
        {"object A\n  object B: TY [x]\nend\nend\n", "Integer expected on line 2"},
    };
    for (const Case& c : cases) {
        try {
            ToBinary(c.text);
            // Reaching ADD_FAILURE means the malformed text was converted without an exception.
            ADD_FAILURE() << c.text;
        } catch (const EParserError& error) {
            EXPECT_EQ(error.Message(), QString::fromLatin1(c.message)) << c.text;
        }
    }
}

TEST(ComponentStream, DeepNestingIsRefused) {
    QByteArray objects;
    // Two hundred levels of objects, or of parentheses in one value, must be refused with a parser
    // error.
    for (int i = 0; i < 200; ++i) objects += "object A: TX\n";
    EXPECT_THROW(ToBinary(objects), EParserError);
    EXPECT_THROW(ToBinary("object A: TX\n  N = " + QByteArray(200, '(') + "\nend\n"), EParserError);

    QByteArray binary("TPF0");
    // Each six-byte piece is one object header with a zero byte ending its properties, so 200 of
    // them nest each object inside the one before.
    for (int i = 0; i < 200; ++i)
        binary += QByteArray(
            "\x02TX\x01"
            "A\0",
            6);
    EXPECT_THROW(ToText(binary), EReadError);
    // The binary side of the same limit: one object whose property N opens 200 nested lists.
    QByteArray lists(
        "TPF0\x02TX\x01"
        "A\x01N");
    lists += QByteArray(200, '\x01');
    EXPECT_THROW(ToText(lists), EReadError);
}

TEST(ComponentStream, MalformedBinaryRaisesReadErrors) {
    const QByteArray good = ToBinary("object A: TX\n  S = 'text'\n  W = 'caf'#8364\n  B = {0102}\nend\n");
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message;
    };
    // patched overwrites with.size() bytes at offset at and keeps the stream's length, so only the
    // meaning of those bytes changes.
    auto patched = [&](int at, const QByteArray& with) -> QByteArray {
        return good.left(at) + with + good.mid(at + with.size());
    };
    // Each name sits after its length byte 1, so the tag follows at +2 and, for W and B, the
    // four-byte length at +3.
    const int stringTag = good.indexOf("\x01S") + 2;
    const int wideLength = good.indexOf("\x01W") + 3;
    const int binaryLength = good.indexOf(
                                 "\x01"
                                 "B") +
                             3;
    // A one-byte length of 255 with two bytes left, lengths of 2^31-1 and 2^30 and a length of -1
    // must each be refused before that much is read, and losing the last byte alone must fail too.
    const Case cases[] = {
        {"empty", QByteArray(), "Invalid stream format"},
        {"no signature", "TPF1" + good.mid(4), "Invalid stream format"},
        {"unknown tag", patched(stringTag, "\x7F"), "Invalid property value"},
        {"collection", patched(stringTag, "\x0E"), "Invalid property value"},
        {"short string past the end",
         good.left(stringTag + 1) + "\xFF"
                                    "ab",
         "Stream read error"},
        {"huge wide string", patched(wideLength, QByteArray("\xFF\xFF\xFF\x7F", 4)), "Stream read error"},
        {"negative binary length", patched(binaryLength, QByteArray("\xFF\xFF\xFF\xFF", 4)), "Invalid property value"},
        {"huge binary", patched(binaryLength, QByteArray("\x00\x00\x00\x40", 4)), "Stream read error"},
        {"truncated", good.left(good.size() - 1), "Stream read error"},
        {"infinite float",
         QByteArray("TPF0\x02TX\x01"
                    "A\x01"
                    "F\x05",
                    12) +
             QByteArray(8, '\0') + QByteArray("\xFF\x7F\0\0", 4),
         "Invalid property value"},
    };
    for (const Case& c : cases) {
        try {
            ToText(c.bytes);
            ADD_FAILURE() << c.what;
        } catch (const EReadError& error) {
            // Catching only EReadError lets any other exception type escape and fail the test.
            EXPECT_EQ(error.Message(), QString::fromLatin1(c.message)) << c.what;
        }
    }
}
