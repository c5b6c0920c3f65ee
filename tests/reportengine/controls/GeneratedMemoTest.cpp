// DB memos printed by the page generator: a long memo fills the rest of its page and goes on at the next character
// on the next, its band growing with it; KeepTogether moves it whole once, then splits it; a static band cuts it.
#include "reportengine/core/ppMemo.h"
#include "reportengine/core/ppPlainText.h"
#include "reportengine/support/EngineTestFixture.h"

namespace {

// Letter with quarter-inch margins: header from 6350, detail bands from 19050, footer from 260351.
constexpr qint32 kDetailTop = 19050;
constexpr qint32 kFooterTop = 260351;

QString NumberedText(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) lines << QStringLiteral("Line %1").arg(i);
    return lines.join(QStringLiteral("\r\n"));
}

class GeneratedMemos : public EngineFixture {
protected:
    // Header and footer showing the page; a detail band printing the record's "Notes" in a stretching memo.
    void BuildMemoReport(const QStringList& notes) {
        pipeline_ = new TppJITPipeline(form_.get());
        pipeline_->SetName(QStringLiteral("Notes"));
        pipeline_->RecordCount = static_cast<int>(notes.size());
        pipeline_->DefineField(QStringLiteral("Notes"), dtMemo, 0);
        pipeline_->OnGetFieldValue = [this, notes](const QString&) -> QVariant {
            return notes.value(pipeline_->RecordIndex() - pipeline_->InitialIndex);
        };
        report_->SetDataPipeline(pipeline_);
        header_ = AddBand<TppHeaderBand>(12700);
        detail_ = AddBand<TppDetailBand>(10000);
        footer_ = AddBand<TppFooterBand>(12700);
        AddEngineTestText(header_, QStringLiteral("HeaderText"), 5000, [this] { return PageText(); });
        AddEngineTestText(footer_, QStringLiteral("FooterText"), 5000, [this] { return PageText(); });
        memo_ = new TppDBMemo(form_.get());
        memo_->SetUserName(QStringLiteral("NotesMemo"));
        memo_->SetBand(detail_);
        memo_->SetBounds(0, 0, 100000, 10000);
        memo_->SetDataPipeline(pipeline_);
        memo_->SetDataField(QStringLiteral("Notes"));
        memo_->SetStretch(true);
    }
    int LineHeight() const {
        int height = 0;
        TppPlainText::CalcLinesThatFit(memo_->Font()->ToDrawFont(), 0, 0, nullptr, height);
        return height;
    }
    static QString Header(int page, int pages, bool last) {
        return QStringLiteral("page %1 no %1/%2 final 1 first %3 last %4\n")
            .arg(page)
            .arg(pages)
            .arg(int(page == 1))
            .arg(int(last));
    }
    static QString PageLine(const char* band, qint32 top, int page, int pages) {
        return QStringLiteral(
                   "Text band=%1 L=6350 T=%2 W=50800 H=5000 text=\"Page %3 of %4\" font=\"Arial\"/10/-/$000000 "
                   "align=taLeftJustified color=$FFFFFF\n")
            .arg(QLatin1String(band))
            .arg(top)
            .arg(page)
            .arg(pages);
    }
    // The memo's draw text: the lines first to last (1-based) of the numbered text, from top.
    QString MemoLines(qint32 top, int first, int last) const {
        QStringList quoted;
        for (int i = first; i <= last; ++i) quoted << QStringLiteral("\"Line %1\"").arg(i);
        return QStringLiteral(
                   "Text band=Detail L=6350 T=%1 W=100000 H=%2 lines=[%3] font=\"Arial\"/10/-/$000000 "
                   "align=taLeftJustified color=$FFFFFF\n")
            .arg(top)
            .arg((last - first + 1) * LineHeight())
            .arg(quoted.join(QLatin1Char(',')));
    }
    // The first line of the memo on each drawn page, with its top.
    QStringList FirstMemoLines() const {
        QStringList firsts;
        static const QRegularExpression pattern(QStringLiteral("band=Detail L=\\d+ T=(\\d+) .* lines=\\[\"([^\"]*)\""));
        for (const QString& page : DrawnPages()) {
            const QRegularExpressionMatch match = pattern.match(page);
            firsts << (match.hasMatch() ? match.captured(2) + QLatin1Char('@') + match.captured(1)
                                        : QStringLiteral("-"));
        }
        return firsts;
    }

    TppDBMemo* memo_ = nullptr;
};

TEST_F(GeneratedMemos, AThreeHundredLineMemoFillsThePageAndGoesOnAtTheNextCharacterWithItsBandGrowing) {
    BuildMemoReport({QStringLiteral("Before"), NumberedText(300), QStringLiteral("After")});
    detail_->SetUserName(QStringLiteral("Detail"));
    Print();
    const QStringList pages = DrawnPages();
    const int lineHeight = LineHeight();
    // Below the first record's one line, the long memo fills the rest of page 1, then whole pages.
    const qint32 memoTop = kDetailTop + lineHeight;
    const int onFirst = (kFooterTop - memoTop) / lineHeight;
    const int perPage = (kFooterTop - kDetailTop) / lineHeight;
    const int remaining = 300 - onFirst;
    const int pageCount = 1 + (remaining + perPage - 1) / perPage;
    const int onLast = remaining - (pageCount - 2) * perPage;
    ASSERT_EQ(pages.size(), pageCount);
    const QString first = Header(1, 1, false) + PageLine("Header", 6350, 1, 1) +
                          QStringLiteral(
                              "Text band=Detail L=6350 T=%1 W=100000 H=%2 lines=[\"Before\"] "
                              "font=\"Arial\"/10/-/$000000 align=taLeftJustified color=$FFFFFF\n")
                              .arg(kDetailTop)
                              .arg(lineHeight) +
                          MemoLines(memoTop, 1, onFirst) + PageLine("Footer", kFooterTop, 1, 1) +
                          "TppOutlineDrawCommand band=- L=0 T=0 W=0 H=0 complete=0 \"Main\"@1{\"Page 1\"@1}\n";
    const QString second = Header(2, 2, false) + PageLine("Header", 6350, 2, 2) +
                           MemoLines(kDetailTop, onFirst + 1, onFirst + perPage) +
                           PageLine("Footer", kFooterTop, 2, 2) +
                           "TppOutlineDrawCommand band=- L=0 T=0 W=0 H=0 complete=0 "
                           "\"Main\"@1{\"Page 1\"@1 \"Page 2\"@2}\n";
    EXPECT_EQ(pages[0].toStdString(), first.toStdString());
    EXPECT_EQ(pages[1].toStdString(), second.toStdString());
    // The band ends where the memo's last line does: the next record's band follows right below it.
    const QString last = pages.last();
    EXPECT_TRUE(last.contains(MemoLines(kDetailTop, 300 - onLast + 1, 300))) << last.toStdString();
    EXPECT_TRUE(last.contains(
        QStringLiteral("T=%1 W=100000 H=%2 lines=[\"After\"]").arg(kDetailTop + onLast * lineHeight).arg(lineHeight)))
        << last.toStdString();
}

TEST_F(GeneratedMemos, APageGeneratedAloneContinuesTheMemoAtTheSameCharacter) {
    BuildMemoReport({NumberedText(300)});
    detail_->SetUserName(QStringLiteral("Detail"));
    Print();
    const QStringList whole = DrawnPages();
    ASSERT_GE(whole.size(), 3);
    device_->ClearRecord();
    RequestSinglePage(3);
    ASSERT_FALSE(DrawnPages().isEmpty());
    // The same memo lines; the page count around them the whole run did not know yet.
    const auto memoPart = [](const QString& page) {
        const qsizetype start = page.indexOf(QLatin1String("Text band=Detail"));
        return page.mid(start, page.indexOf(QLatin1Char('\n'), start) - start);
    };
    EXPECT_EQ(memoPart(DrawnPages().last()).toStdString(), memoPart(whole[2]).toStdString());
}

TEST_F(GeneratedMemos, KeepTogetherMovesTheMemoWholeOnceThenSplitsIt) {
    BuildMemoReport({QStringLiteral("Short"), NumberedText(300)});
    detail_->SetUserName(QStringLiteral("Detail"));
    memo_->SetKeepTogether(true);
    Print();
    const QStringList firsts = FirstMemoLines();
    ASSERT_GE(firsts.size(), 3);
    // Page 1 holds the short memo alone; the long one starts whole on page 2 and is split from there on.
    EXPECT_EQ(firsts[0], QStringLiteral("Short@%1").arg(kDetailTop));
    EXPECT_FALSE(DrawnPages()[0].contains(QStringLiteral("Line 1")));
    EXPECT_EQ(firsts[1], QStringLiteral("Line 1@%1").arg(kDetailTop));
    const int perPage = (kFooterTop - kDetailTop) / LineHeight();
    EXPECT_EQ(firsts[2], QStringLiteral("Line %1@%2").arg(perPage + 1).arg(kDetailTop));
}

TEST_F(GeneratedMemos, InAStaticBandTheMemoIsCutToItsHeight) {
    BuildMemoReport({NumberedText(300), NumberedText(3)});
    detail_->SetUserName(QStringLiteral("Detail"));
    detail_->SetPrintHeight(phStatic);
    Print();
    const QStringList pages = DrawnPages();
    ASSERT_EQ(pages.size(), 1);
    const int fitting = 10000 / LineHeight();
    EXPECT_TRUE(
        pages[0].contains(QStringLiteral("T=%1 W=100000 H=10000 lines=[\"Line 1\",\"Line 2\"]").arg(kDetailTop)))
        << pages[0].toStdString();
    EXPECT_EQ(fitting, 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("T=%1 W=100000 H=10000").arg(kDetailTop + 10000)));
}

TEST_F(GeneratedMemos, ASuppressedRepeatPrintsNothingAndTakesNoSpace) {
    BuildMemoReport({"A", "A", "B", "B", "A"});
    detail_->SetUserName(QStringLiteral("Detail"));
    memo_->SetSuppressRepeatedValues(true);
    Print();
    ASSERT_EQ(DrawnPages().size(), 1);
    static const QRegularExpression pattern(QStringLiteral("band=Detail L=\\d+ T=(\\d+) .* lines=\\[\"([^\"]*)\""));
    QStringList printed;
    for (auto match = pattern.globalMatch(DrawnPages()[0]); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        printed << found.captured(2) + QLatin1Char('@') + found.captured(1);
    }
    const int lineHeight = LineHeight();
    EXPECT_EQ(printed,
              (QStringList{QStringLiteral("A@%1").arg(kDetailTop), QStringLiteral("B@%1").arg(kDetailTop + lineHeight),
                           QStringLiteral("A@%1").arg(kDetailTop + 2 * lineHeight)}));
}

TEST_F(GeneratedMemos, LinesTallerThanAWholePagePrintClippedOneAPageAndTheRunEnds) {
    BuildMemoReport({QStringLiteral("a\r\nb")});
    detail_->SetUserName(QStringLiteral("Detail"));
    memo_->Font()->SetSize(800);
    memo_->SetmmWidth(200000);
    report_->SetPageLimit(10);
    Print();
    EXPECT_EQ(FirstMemoLines(),
              (QStringList{QStringLiteral("a@%1").arg(kDetailTop), QStringLiteral("b@%1").arg(kDetailTop)}));
}

}  // namespace

// Lines changed by hand while printing are read from the record again at the next look, even when the record holds
// the very text they were last split from.
TEST_F(GeneratedMemos, LinesEditedWhilePrintingAreReadFromTheRecordAgain) {
    BuildMemoReport({"A", "A", "B"});
    detail_->SetUserName(QStringLiteral("Detail"));
    QStringList seen;
    detail_->BeforePrint = [this, &seen](reportengine::EngineObject*) {
        seen << memo_->GetLines().ToStringList().join(QLatin1Char('|'));
        memo_->GetLines().Add(QStringLiteral("edited"));
    };
    Print();
    EXPECT_EQ(seen, (QStringList{"A", "A", "B"}));
    ASSERT_EQ(DrawnPages().size(), 1);
    static const QRegularExpression pattern(QStringLiteral("band=Detail .* lines=\\[([^\\]]*)\\]"));
    QStringList printed;
    for (auto match = pattern.globalMatch(DrawnPages()[0]); match.hasNext();) printed << match.next().captured(1);
    EXPECT_EQ(printed, (QStringList{"\"A\"", "\"A\"", "\"B\""}));
}
