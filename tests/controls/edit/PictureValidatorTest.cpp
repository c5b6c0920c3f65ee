// Picture masks: matching, rewriting, auto-fill and the syntax check.
#include "controls/edit/Wwpict.h"

#include <gtest/gtest.h>
#include <QLocale>

namespace {

struct PictureCase {
    const char* mask;
    const char* text;
    bool autoFill;
    int answer;
    const char* textAfterwards;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << "mask '" << c.mask << "' text '" << c.text << "' auto-fill " << c.autoFill;
}

class PictureCases : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureCases, AnswerAndRewrittenText) {
    const PictureCase& c = GetParam();
    TwwPictureValidator validator(QString::fromUtf8(c.mask), c.autoFill);
    QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(validator.Picture(text, c.autoFill), c.answer);
    EXPECT_EQ(text, QString::fromUtf8(c.textAfterwards));
}

INSTANTIATE_TEST_SUITE_P(WorkedCases, PictureCases,
                         testing::Values(PictureCase{"###-####", "555", true, 1, "555-"},  //
                                         PictureCase{"*#", "12", false, 0, "12"},          //
                                         PictureCase{"*#", "12a", false, 3, "12a"},        //
                                         PictureCase{"&&", "ab", false, 0, "AB"},          //
                                         PictureCase{"##:##", "12 ", false, 1, "12:"},     //
                                         PictureCase{"##:##", "12", true, 1, "12:"},       //
                                         PictureCase{"*#-", "12", true, 1, "12"},          //
                                         PictureCase{"#[-#]#", "12", false, 0, "12"},      //
                                         PictureCase{"*3#", "12", false, 1, "12"},         //
                                         PictureCase{"*3#", "123", false, 0, "123"},       //
                                         PictureCase{"*3#", "1234", false, 3, "1234"},     //
                                         PictureCase{"#{[#]#,A}", "1", false, 1, "1"},     //
                                         PictureCase{"{#,A}", "a", false, 0, "A"}));

INSTANTIATE_TEST_SUITE_P(
    Rewriting, PictureCases,
    testing::Values(
        // Case conversion: "!" upper-cases anything, "~" lower-cases letters, accented ones too.
        PictureCase{"!@~", "a1\xc3\x89", false, 0, "A1\xc3\xa9"},
        // A letter is A-Z, a-z or any code above 128.
        PictureCase{"??", "\xc3\xa9z", false, 0, "\xc3\xa9z"},  //
        PictureCase{"?", "1", false, 3, "1"},                   //
        // A literal typed in the other case takes the mask's character.
        PictureCase{"#x#", "1X2", false, 0, "1x2"},
        // A space where a literal is due is an error unless it is the last character.
        PictureCase{"##:##", "12 3", false, 3, "12 3"},
        // ";" makes the next character a literal, even a mask character.
        PictureCase{";##", "#5", false, 0, "#5"},  //
        PictureCase{";##", "55", false, 3, "55"},
        // Auto-fill stops at the next mask character and takes escaped literals as themselves.
        PictureCase{"#;*;?#", "1", true, 1, "1*?"},
        // Characters left over after a complete match are an error.
        PictureCase{"##", "123", false, 3, "123"},
        // Alternatives at the top level: the first that matches wins.
        PictureCase{"##,&&", "ab", false, 0, "AB"},
        // An incomplete alternative tried first that reached further wins over a shorter complete one;
        // tried after the complete one it is never reached.
        PictureCase{"##-#,#", "12", false, 1, "12"},  //
        PictureCase{"#,##-#", "12", false, 3, "12"},
        // Optional parts and open repetitions.
        PictureCase{"#[-#]", "1-", false, 1, "1-"},      //
        PictureCase{"*{#-}", "1-2-", false, 0, "1-2-"},  //
        // Repetitions are greedy: the last digit starts another pass instead of matching the final "#".
        PictureCase{"*{#-}#", "1-2-3", false, 1, "1-2-3"},
        // Auto-fill leaves optional parts out.
        PictureCase{"##[:##]", "12", true, 0, "12"},
        // Auto-fill that would make the text wrong is taken back: "--A" fails the third "-".
        PictureCase{"*3-A", "-", true, 1, "-"},
        // An empty alternative may be left out wherever it stands in its group.
        PictureCase{"#{,A}", "1", false, 0, "1"},  //
        PictureCase{"#{A,}", "1", false, 0, "1"}));

// Case is converted by the user's language, one letter for one letter.
TEST(PictureValidator, CaseFollowsTheUsersLanguageAndNeverLosesALetter) {
    const struct {
        const char* locale;
        const char* mask;
        const char* text;
        const char* afterwards;
    } cases[] = {
        {"en_US", "&&&", "iab", "IAB"},
        {"tr_TR", "&&&", "i\xc4\xb1\xc5\x9f", "\xc4\xb0I\xc5\x9e"},  // iış -> İIŞ
        {"tr_TR", "~~", "\xc4\xb0I", "i\xc4\xb1"},                   // İI -> iı
        {"en_US", "~~", "AB", "ab"},
        // The sharp s has no capital of one letter: it stays as typed, and the letters around it still convert.
        {"de_DE", "*!",
         "stra\xc3\x9f"
         "e",
         "STRA\xc3\x9f"
         "E"},
        {"de_DE", "&&", "\xc3\xa4\xc3\x9f", "\xc3\x84\xc3\x9f"},
    };
    const QLocale saved;
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        TwwPictureValidator validator(QString::fromUtf8(c.mask), false);
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(validator.Picture(text, false), TwwPictureValidator::Complete) << c.locale << " " << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.afterwards)) << c.locale << " " << c.text;
    }
    QLocale::setDefault(saved);
}

TEST(PictureValidator, EmptyTextIsEmptyForEveryValidMask) {
    for (const char* mask : {"#", "*#", "[#]", "{#,?}", "&&-##"}) {
        TwwPictureValidator validator(QString::fromUtf8(mask), true);
        QString text;
        EXPECT_EQ(validator.Picture(text, true), TwwPictureValidator::Empty) << mask;
        EXPECT_EQ(validator.Status(), 0) << mask;
    }
}

TEST(PictureValidator, SyntaxErrorsAnswerFourAndSetStatus) {
    // Empty; ending in ";" or in an unescaped "*"; unbalanced brackets or braces.
    for (const char* mask : {"", "##;", "#*", "[#", "{#", "#]"}) {
        TwwPictureValidator validator(QString::fromUtf8(mask), false);
        QString text = QStringLiteral("1");
        EXPECT_EQ(validator.Picture(text, false), TwwPictureValidator::SyntaxError) << mask;
        EXPECT_EQ(validator.Status(), 1) << mask;
    }
}

TEST(PictureValidator, AMaskNestedTooDeepOrLongerThanItsCountersIsASyntaxErrorNotACrash) {
    const auto nested = [](const QString& open, const QString& middle, const QString& close, int levels) -> QString {
        return open.repeated(levels) + middle + close.repeated(levels);
    };
    for (const QString& mask : QStringList{
             nested(QStringLiteral("["), QStringLiteral("#"), QStringLiteral("]"), 30000),
             nested(QStringLiteral("{"), QStringLiteral("#"), QStringLiteral("}"), 30000),
             nested(QStringLiteral("*"), QStringLiteral("#"), QString(), 60000),
             nested(QStringLiteral("[*"), QStringLiteral("#"), QStringLiteral("]"), 20000),
             nested(QStringLiteral("{#,"), QStringLiteral("#"), QStringLiteral("}"), 20000), QString(65536, u'#')}) {
        TwwPictureValidator validator(mask, true);
        for (const QString& typed : {QStringLiteral("1"), QStringLiteral("a")}) {
            QString text = typed;
            EXPECT_EQ(validator.Picture(text, true), TwwPictureValidator::SyntaxError) << mask.left(8).toStdString();
            EXPECT_EQ(text, typed);
        }
    }
    // Nesting and length within the bounds still match.
    for (const QString& mask : QStringList{nested(QStringLiteral("["), QStringLiteral("#"), QStringLiteral("]"), 200),
                                           nested(QStringLiteral("{"), QStringLiteral("#"), QStringLiteral("}"), 200),
                                           nested(QStringLiteral("*"), QStringLiteral("#"), QString(), 200)}) {
        TwwPictureValidator validator(mask, true);
        QString text = QStringLiteral("1");
        EXPECT_EQ(validator.Picture(text, true), TwwPictureValidator::Complete) << mask.left(8).toStdString();
    }
    TwwPictureValidator longest(QString(65535, u'#'), false);
    QString text = QStringLiteral("1");
    EXPECT_EQ(longest.Status(), 0);
    EXPECT_EQ(longest.Picture(text, false), TwwPictureValidator::Incomplete);
}

TEST(PictureValidator, CountRunningToTheEndIsASyntaxErrorOnceMatchingReachesIt) {
    TwwPictureValidator validator(QStringLiteral("*3"), false);
    EXPECT_EQ(validator.Status(), 0);
    QString text = QStringLiteral("1");
    EXPECT_EQ(validator.Picture(text, false), TwwPictureValidator::SyntaxError);
}

TEST(PictureValidator, SyntaxCheckAcceptsEscapedStarAndBracketsInAnyOrder) {
    for (const char* mask : {"#;*", "]#["}) {
        TwwPictureValidator validator(QString::fromUtf8(mask), false);
        EXPECT_EQ(validator.Status(), 0) << mask;
    }
}

TEST(PictureValidator, IsValidInputRefusesOnlyErrorsAndFillsWhenAsked) {
    TwwPictureValidator filling(QStringLiteral("##-##"), true);
    QString text = QStringLiteral("12");
    EXPECT_TRUE(filling.IsValidInput(text, false));
    EXPECT_EQ(text, QStringLiteral("12-"));
    text = QStringLiteral("12");
    EXPECT_TRUE(filling.IsValidInput(text, true));
    EXPECT_EQ(text, QStringLiteral("12"));
    text = QStringLiteral("1a");
    EXPECT_FALSE(filling.IsValidInput(text, false));

    TwwPictureValidator noMask(QString(), true);
    text = QStringLiteral("anything");
    EXPECT_TRUE(noMask.IsValidInput(text, false));
    EXPECT_TRUE(noMask.IsValid(text));
}

TEST(PictureValidator, IsValidWantsCompleteOrEmptyAndLeavesTheTextAlone) {
    TwwPictureValidator validator(QStringLiteral("&#"), true);
    EXPECT_TRUE(validator.IsValid(QStringLiteral("a1")));
    EXPECT_TRUE(validator.IsValid(QString()));
    EXPECT_FALSE(validator.IsValid(QStringLiteral("a")));
    EXPECT_FALSE(validator.IsValid(QStringLiteral("11")));
    EXPECT_EQ(validator.Options(), 1);
}

}  // namespace
