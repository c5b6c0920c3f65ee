// Office documents in the code pages of their language or fonts in a field-bound rich edit: shown with their own
// letters (by the grid's bounded load too), edited with other letters, posted, and shown again the same.
#include "RichEditFixture.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/ShownText.h"
#include "support/OfficeRtf.h"

#include <QTextDocument>
#include <algorithm>

namespace {

// The rich edit's text: paragraphs apart by CR LF.
QString Shown(QString text) { return text.replace(u'\n', QStringLiteral("\r\n")); }

class OfficeDocumentInRichEdit : public richedit_test::RichEditTest,
                                 public ::testing::WithParamInterface<testing_env::OfficeRtf> {};

}  // namespace

TEST_P(OfficeDocumentInRichEdit, KeepsItsLettersThroughAnEditAndAPost) {
    const testing_env::OfficeRtf& office = GetParam();
    Bind(QString::fromLatin1(office.rtf));
    EXPECT_EQ(edit->Text(), Shown(office.text));
    auto* cell = new TwwDBRichEdit(&form);
    cell->LoadFromFieldLimited(&query.FieldByName(QStringLiteral("Body")), 2);
    EXPECT_EQ(cell->Text(), Shown(office.text)) << "as the grid shows the cell";

    Focus();
    edit->SetSelStart(edit->TextLength());
    const QString typed = QString::fromUtf8(" Ёж Łódź Ωμέγα");
    // Letters past ASCII come as keys that carry their text, as a keyboard layout gives them.
    for (const QChar c : typed)
        QTest::sendKeyEvent(QTest::Click, edit, c.isLetter() ? Qt::Key_unknown : Qt::Key_Space, QString(c),
                            Qt::NoModifier);
    EXPECT_EQ(edit->Text(), Shown(office.text + typed));
    other->SetFocus();
    QApplication::processEvents();
    query.Post();

    const QByteArray stored = Stored().toUtf8();
    EXPECT_TRUE(std::all_of(stored.begin(), stored.end(), [](char c) { return uchar(c) < 0x80; }))
        << "stored as 7-bit RTF: " << stored.constData();
    QTextDocument read;
    richtext::ReadRtf(stored, read);
    EXPECT_EQ(richtext::ShownText(read), office.text + typed) << stored.constData();
    query.Close();
    query.Open();
    EXPECT_EQ(edit->Text(), Shown(office.text + typed));
}

INSTANTIATE_TEST_SUITE_P(CodePages, OfficeDocumentInRichEdit, ::testing::ValuesIn(testing_env::OfficeRtfDocuments()));
