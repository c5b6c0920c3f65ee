// A memo with what the rich edit does not show (a table, a footnote, a link, a PNG and a metafile picture), opened
// in the field-bound rich edit, edited and posted: the stored memo still holds all five.
#include "RichEditFixture.h"
#include "support/RtfWithUnshownParts.h"

namespace richedit_test {

TEST_F(RichEditTest, AMemoEditedAndPostedKeepsItsTableFootnoteLinkAndPictures) {
    const testing_env::RtfWithUnshownParts original = testing_env::MakeRtfWithUnshownParts();
    Bind(QString::fromLatin1(original.rtf));
    QString shown = original.text;
    EXPECT_EQ(edit->Text(), shown.replace(u'\n', QStringLiteral("\r\n")));
    Focus();
    edit->SetSelStart(0);
    QTest::keyClicks(edit, QStringLiteral("Please "));
    other->SetFocus();
    QApplication::processEvents();
    query.Post();
    testing_env::ExpectAllFiveKept(Stored().toLatin1(), original, QStringLiteral("Please ") + original.text);
}

}  // namespace richedit_test
