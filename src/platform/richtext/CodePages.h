// The Windows code pages of RTF text: which one a font's character set names, and bytes of a code page turned into
// text through the C library's converters.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <map>

namespace richtext {

constexpr int kWindowsLatinCodePage = 1252;

// The code page of an RTF font character set (\fcharsetN), or 0 where the set names none (the default set, and
// sets this program does not know): the document's code page holds there. Symbol fonts keep the Windows Latin
// reading of their bytes, so that the font's own glyphs show them.
int CodePageOfCharset(int charset);

// The Windows Latin byte of a character, or -1 where that code page has none.
int WindowsLatinByte(char16_t character);

// Turns bytes of a code page into text. Converters are opened once per code page and kept for the reader's life.
// A code page the C library does not know reads as Windows Latin; bytes the code page does not define become
// U+FFFD, and zero bytes are no text at all.
class CodePageDecoder {
public:
    CodePageDecoder() = default;
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;
    ~CodePageDecoder();

    QString Decode(int codePage, QByteArrayView bytes);

private:
    // iconv_t, kept opaque so that the C header stays out of this one; null where the code page is unknown.
    void* Converter(int codePage);

    std::map<int, void*> converters_;
};

}  // namespace richtext
