// Rich text documents as office programs write them: in the code pages of their language or their fonts, with
// generators' groups, tables and breaks; each with the text a rich edit shows of it (paragraphs apart by "\n").
#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>
#include <vector>

namespace testing_env {

// Each entry pairs raw bytes with the text expected from them, so that one case checks both the
// reading and the code page handling.
struct OfficeRtf {
    // Printed by PrintTo when a case fails. Every entry sets it from a string literal, so the
    // pointer stays valid for the program's life.
    const char* name;
    // Line ends are written as \r\n. The RTF reader treats them as part of the markup, not text.
    // Each 8-bit character is a \'hh escape, to be read in the code page that \ansicpgN names, or
    // in the one its font's \fcharset names.
    QByteArray rtf;
    // Paragraphs are split by "\n" and table cells by "\t". There is no "\n" after the last \par,
    // and a \page break counts as one "\n". Generator groups, \info and the font table show
    // nothing.
    QString text;
};

// A failing test names the document.
inline void PrintTo(const OfficeRtf& office, std::ostream* out) { *out << office.name; }

// Built once, on the first call, as a function-local static. The returned reference therefore
// stays valid for the program's life and can feed parameterised tests.
inline const std::vector<OfficeRtf>& OfficeRtfDocuments() {
    static const std::vector<OfficeRtf> documents = {
        {"a Cyrillic note from a word pad",
         "{\\rtf1\\ansi\\ansicpg1251\\deff0\\nouicompat\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 Calibri;}}\r\n"
         "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
         "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang1049\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2, \\'ec\\'e8\\'f0! "
         "\\'d1\\'ef\\'e8\\'f1\\'ee\\'ea:\\par\r\n\\'b9 1\\tab\\'c8\\'e2\\'e0\\'ed\\'ee\\'e2\\par\r\n}\r\n",
         QString::fromUtf8("Привет, мир! Список:\n№ 1\tИванов")},
        {"a Polish letter from a word processor, with a table and a page break",
         "{\\rtf1\\adeflang1025\\ansi\\ansicpg1250\\uc1\\adeff0\\deff0\\stshfdbch0\\stshfloch0\\deflang1045"
         "\\deflangfe1045{\\fonttbl{\\f0\\fbidi \\froman\\fcharset238\\fprq2{\\*\\panose 02020603050405020304}"
         "Times New Roman;}\r\n{\\f1\\fbidi \\fswiss\\fcharset238\\fprq2{\\*\\panose 020b0604020202020204}Arial;}}\r\n"
         "{\\colortbl;\\red0\\green0\\blue0;}\r\n{\\stylesheet{\\ql \\li0\\ri0\\widctlpar\\wrapdefault\\itap0 \\rtlch"
         "\\fcs1 \\af0\\afs24\\alang1025 \\ltrch\\fcs0 \\fs24\\lang1045\\langfe1045 \\snext0 \\sqformat Normal;}}\r\n"
         "{\\*\\generator Word 11.0;}{\\info{\\title Zam\\'f3wienie}{\\author Jan}}\r\n"
         "\\paperw11906\\paperh16838\\margl1417\\margr1417\\margt1417\\margb1417\\gutter0\\ltrsect\r\n"
         "\\widowctrl\\ftnbj\\aenddoc\\sectd \\ltrsect\\linex0\\endnhere\\sectlinegrid360\\sectdefaultcl\\sftnbj "
         "{\\*\\pnseclvl1\\pnucrm\\pnstart1\\pnindent720\\pnhang {\\pntxta .}}\r\n"
         "\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\widctlpar\\wrapdefault\\itap0 \\rtlch\\fcs1 \\af0\\afs24 "
         "\\ltrch\\fcs0 "
         "\\fs24\\lang1045 {\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid1 Za\\'bf\\'f3\\'b3\\'e6 g\\'ea\\'9cl\\'b9 "
         "ja\\'9f\\'f1\r\n\\par }\\trowd \\irow0\\irowband0\\lastrow \\ltrrow\\ts11\\trgaph70\\trleft-70\\clvertalt"
         "\\clbrdrt\\brdrs\\brdrw10 \\cltxlrtb\\clftsWidth3\\clwWidth4606 \\cellx4536\\clvertalt\\cltxlrtb"
         "\\clftsWidth3\\clwWidth4606 \\cellx9142\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\widctlpar\\intbl\\wrapdefault "
         "\\rtlch\\fcs1 \\af0\\afs24 \\ltrch\\fcs0 \\fs24\\lang1045 {\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\f1\\insrsid1 "
         "Imi\\'ea\\cell Warto\\'9c\\'e6\\cell }\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\widctlpar\\intbl\\wrapdefault "
         "\\rtlch\\fcs1 \\af0\\afs24 \\ltrch\\fcs0 \\fs24\\lang1045 {\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid1 "
         "\\trowd \\irow0\\irowband0\\lastrow \\ltrrow\\ts11\\trgaph70\\trleft-70 \\cellx4536\\cellx9142\\row }"
         "\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\widctlpar\\wrapdefault\\itap0 \\rtlch\\fcs1 \\af0\\afs24 \\ltrch"
         "\\fcs0 \\fs24\\lang1045 {\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid1 Koniec}{\\rtlch\\fcs1 \\af0 \\ltrch"
         "\\fcs0 \\page }{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid1 Dalej\r\n\\par }}\r\n",
         QString::fromUtf8("Zażółć gęślą jaźń\nImię\tWartość\nKoniec\nDalej")},
        {"a Greek note with Unicode characters and their fallbacks",
         "{\\rtf1\\ansi\\ansicpg1253\\uc1\\deff0{\\fonttbl{\\f0\\froman\\fcharset161\\fprq2 Times New Roman Greek;}"
         "{\\f1\\fswiss\\fcharset0 Arial;}}\r\n\\pard\\plain\\f0\\fs24 \\'ca\\'e1\\'eb\\'e7\\'ec\\'dd\\'f1\\'e1 "
         "\\'ea\\'fc\\'f3\\'ec\\'e5 \\u-10179\\'3f\\u-8704\\'3f{\\f1  caf\\'e9}\\par }",
         QString::fromUtf8("Καλημέρα κόσμε \U0001F600 café")},
        {"a Western document with a Cyrillic font",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fswiss\\fcharset204 "
         "Arial CYR;}}\r\n\\pard\\f0\\fs20 Na\\'efve r\\'e9sum\\'e9: {\\f1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 "
         "\\'ec\\'e8\\'f0}\\par}",
         QString::fromUtf8("Naïve résumé: Привет мир")},
    };
    return documents;
}

}  // namespace testing_env
