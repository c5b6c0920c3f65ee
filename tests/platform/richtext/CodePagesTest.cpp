// The code pages of RTF bytes: every byte of the upper half of the Windows Latin page, read by the reader from its
// own table and written back by the writer, against the C library's reading of the same page.
#include "platform/richtext/CodePages.h"
#include "platform/richtext/RtfReader.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <QTextDocument>

namespace {

// The C library's reading of one Windows Latin byte; its five undefined bytes read as the control characters of
// the same number, as Windows reads them.
char16_t LibraryReading(uchar byte) {
    iconv_t converter = iconv_open("UTF-16LE", "CP1252");
    if (converter == reinterpret_cast<iconv_t>(-1)) return 0;
    char in[1] = {char(byte)};
    char out[4] = {};
    char* input = in;
    char* output = out;
    size_t inputLeft = 1;
    size_t outputLeft = sizeof out;
    const bool read = iconv(converter, &input, &inputLeft, &output, &outputLeft) != size_t(-1);
    iconv_close(converter);
    if (!read) return byte;
    return char16_t(uchar(out[0]) | uchar(out[1]) << 8);
}

}  // namespace

TEST(CodePagesTest, EveryUpperByteOfTheWindowsLatinPageReadsAndWritesAsTheLibraryReadsIt) {
    richtext::CodePageDecoder decoder;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        const char16_t expected = LibraryReading(uchar(byte));
        ASSERT_NE(expected, 0) << "the C library reads no Windows Latin";
        const char raw[1] = {char(byte)};
        EXPECT_EQ(decoder.Decode(richtext::kWindowsLatinCodePage, QByteArrayView(raw, 1)), QString(QChar(expected)));
        // Through the reader as an escaped byte of the document.
        QTextDocument document;
        richtext::ReadRtf(QByteArray("{\\rtf1\\ansi\\ansicpg1252 \\'") + QByteArray::number(byte, 16) + "}", document);
        EXPECT_EQ(document.toRawText(), QString(QChar(expected)));
        // The writer's fallback byte for the character is the byte again.
        EXPECT_EQ(richtext::WindowsLatinByte(expected), byte);
    }
}
