// Code pages through iconv; the Windows Latin page, by far the most common, is read from its own table.
#include "platform/richtext/CodePages.h"

#include <iconv.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace richtext {

namespace {

// The Windows Latin code page where it differs from Latin-1; its five undefined bytes read as the control
// characters of the same number, as Windows reads them.
constexpr char16_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString DecodeWindows1252(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<uchar>(c);
        if (byte == 0) continue;
        text.append(byte >= 0x80 && byte < 0xA0 ? QChar(kWindows1252High[byte - 0x80]) : QChar(byte));
    }
    return text;
}

QByteArray IconvName(int codePage) {
    switch (codePage) {
        case 1361: return "JOHAB";
        case 10000: return "MACINTOSH";
        case 65001: return "UTF-8";
        default: return "CP" + QByteArray::number(codePage);
    }
}

constexpr char kReplacementUtf8[3] = {'\xEF', '\xBF', '\xBD'};

}  // namespace

int CodePageOfCharset(int charset) {
    switch (charset) {
        case 0: return kWindowsLatinCodePage;
        case 2: return kWindowsLatinCodePage;
        case 77: return 10000;
        case 128: return 932;
        case 129: return 949;
        case 130: return 1361;
        case 134: return 936;
        case 136: return 950;
        case 161: return 1253;
        case 162: return 1254;
        case 163: return 1258;
        case 177: return 1255;
        case 178: return 1256;
        case 186: return 1257;
        case 204: return 1251;
        case 222: return 874;
        case 238: return 1250;
        case 254: return 437;
        case 255: return 850;
        default: return 0;
    }
}

int WindowsLatinByte(char16_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return character;
    const auto* found = std::find(std::begin(kWindows1252High), std::end(kWindows1252High), character);
    return found == std::end(kWindows1252High) ? -1 : int(0x80 + (found - std::begin(kWindows1252High)));
}

CodePageDecoder::~CodePageDecoder() {
    for (const auto& [codePage, converter] : converters_)
        if (converter) iconv_close(static_cast<iconv_t>(converter));
}

void* CodePageDecoder::Converter(int codePage) {
    const auto found = converters_.find(codePage);
    if (found != converters_.end()) return found->second;
    iconv_t converter = iconv_open("UTF-8", IconvName(codePage).constData());
    void* kept = converter == reinterpret_cast<iconv_t>(-1) ? nullptr : static_cast<void*>(converter);
    converters_.emplace(codePage, kept);
    return kept;
}

QString CodePageDecoder::Decode(int codePage, QByteArrayView bytes) {
    if (bytes.isEmpty()) return {};
    void* converter = codePage == kWindowsLatinCodePage ? nullptr : Converter(codePage);
    if (!converter) return DecodeWindows1252(bytes);
    const auto cd = static_cast<iconv_t>(converter);
    QByteArray input = bytes.toByteArray();
    input.removeIf([](char c) { return c == '\0'; });
    // Each byte of a code page is at most a character of four bytes in UTF-8; the end's flush needs a few more.
    QByteArray output(input.size() * 4 + 16, Qt::Uninitialized);
    char* in = input.data();
    size_t inLeft = size_t(input.size());
    char* out = output.data();
    size_t outLeft = size_t(output.size());
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1)) break;
        if (errno == E2BIG) break;  // cannot happen with the room above; ends the text rather than looping
        // A byte the code page does not define, or a character cut off at the end.
        if (outLeft < sizeof kReplacementUtf8) break;
        std::memcpy(out, kReplacementUtf8, sizeof kReplacementUtf8);
        out += sizeof kReplacementUtf8;
        outLeft -= sizeof kReplacementUtf8;
        if (errno == EINVAL) break;
        ++in;
        --inLeft;
    }
    // Code pages that join a letter with the accent after it hold the last letter until the end.
    iconv(cd, nullptr, nullptr, &out, &outLeft);
    return QString::fromUtf8(output.constData(), out - output.constData());
}

}  // namespace richtext
