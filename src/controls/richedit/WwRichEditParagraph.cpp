// Paragraph formatting of the rich edit's selection: indents, alignment, tabs, spacing and bullets.
#include "controls/edit/WwIntl.h"
#include "controls/richedit/WwRichEdit.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextList>
#include <QTextListFormat>
#include <cmath>

namespace {

// The document keeps lengths in pixels at 96 per inch.
constexpr double kTwipsPerPixel = 15;

// At 96 pixels and 1440 twips per inch, one pixel is 15 twips. So 48 px gives 720 twips, and twips
// convert back by division, rounding to the nearest twip.
int Twips(double pixels) { return int(std::lround(pixels * kTwipsPerPixel)); }
double Pixels(int twips) { return twips / kTwipsPerPixel; }

// Runs apply on every paragraph the selection touches.
template <class Apply>
void ForSelectedBlocks(QTextCursor cursor, Apply&& apply) {
    QTextDocument* document = cursor.document();
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    for (QTextBlock block = document->findBlock(cursor.selectionStart()); block.isValid(); block = block.next()) {
        apply(block);
        if (block == last) break;
    }
}

}  // namespace

void TwwCustomRichEdit::GetParagraphIndents(int& StartIndent, int& RightIndent, int& Offset) const {
    const ParagraphFormat format = GetParagraphFormat();
    StartIndent = format.StartIndent;
    RightIndent = format.RightIndent;
    Offset = format.Offset;
}

// Reads only the paragraph at the cursor. For example, a left margin of 48 px with a text indent
// of -24 px gives Offset 360 and StartIndent 720 - 360 = 360 twips. Below version 2, the spacing
// fields keep their defaults.
TwwCustomRichEdit::ParagraphFormat TwwCustomRichEdit::GetParagraphFormat() const {
    const QTextCursor cursor = textCursor();
    const QTextBlockFormat block = cursor.blockFormat();
    ParagraphFormat format;
    format.Numbering = cursor.currentList() != nullptr;
    // The first line starts at the left margin plus its indent; the lines after it sit at the margin.
    format.Offset = -Twips(block.textIndent());
    format.StartIndent = Twips(block.leftMargin()) - format.Offset;
    format.RightIndent = Twips(block.rightMargin());
    const Qt::Alignment alignment = block.alignment() & Qt::AlignHorizontal_Mask;
    // Justify is tested first, so a format carrying it reads as paJustify whatever other
    // horizontal flags are set.
    format.Alignment = alignment & Qt::AlignJustify   ? paJustify
                       : alignment & Qt::AlignHCenter ? paCenter
                       : alignment & Qt::AlignRight   ? paRight
                                                      : paLeft;
    for (const QTextOption::Tab& tab : block.tabPositions())
        if (format.Tabs.size() < kMaxTabStops) format.Tabs.append(Twips(tab.position));
    if (RichEditVersion() < 2) return format;
    format.SpaceBefore = Twips(block.topMargin());
    format.SpaceAfter = Twips(block.bottomMargin());
    switch (block.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            format.LineSpacingRule = 5;
            // Proportional heights are percentages read as twentieths of a line: 150 % gives 30
            // and 200 % gives 40. Single height leaves the rule and spacing as ParagraphFormat
            // sets them.
            format.LineSpacing = int(std::lround(block.lineHeight() / 5));
            break;
        case QTextBlockFormat::MinimumHeight:
            format.LineSpacingRule = 3;
            format.LineSpacing = Twips(block.lineHeight());
            break;
        case QTextBlockFormat::FixedHeight:
            format.LineSpacingRule = 4;
            format.LineSpacing = Twips(block.lineHeight());
            break;
        default: break;
    }
    return format;
}

void TwwCustomRichEdit::SetParagraphFormat(int Mask, const QString& AlignmentText, int Rule, int LineSpacing,
                                           int SpaceAfter, int SpaceBefore, const QList<int>& Tabs, int TabCount,
                                           int StartIndent, int RightIndent, int Offset, bool Numbering) {
    // ApplyParagraphFormat itself changes only the document; the field edit is started here.
    BeginFieldEdit();
    ApplyParagraphFormat(Mask, AlignmentText, Rule, LineSpacing, SpaceAfter, SpaceBefore, Tabs, TabCount, StartIndent,
                         RightIndent, Offset, Numbering);
}

void TwwCustomRichEdit::ApplyParagraphFormat(int Mask, const QString& AlignmentText, int Rule, int LineSpacing,
                                             int SpaceAfter, int SpaceBefore, const QList<int>& Tabs, int TabCount,
                                             int StartIndent, int RightIndent, int Offset, bool Numbering) {
    // One and a half and double lines travel as multiples of twentieths of a line.
    int rule = Rule;
    int spacing = LineSpacing;
    // Rules 1 and 2 become rule 5 with 30 or 40, which case 5 stores as a 150 % or 200 % height,
    // the values GetParagraphFormat reads back.
    if (Rule == 1 || Rule == 2) {
        spacing = Rule == 1 ? 30 : 40;
        rule = 5;
    }
    const TwwRichEditParagraphDlg& texts = TwwIntl::Global().RichEdit.ParagraphDialog;
    // Matches the dialog's localized labels. Any other text, including the empty text SetBullets
    // passes, means centre, but alignment changes only under pmAlignment.
    const Qt::Alignment alignment = AlignmentText == texts.AlignLeft      ? Qt::AlignLeft
                                    : AlignmentText == texts.AlignRight   ? Qt::AlignRight
                                    : AlignmentText == texts.AlignJustify ? Qt::AlignJustify
                                                                          : Qt::AlignHCenter;
    QList<QTextOption::Tab> tabs;
    // Uses at most the smallest of TabCount, Tabs.size() and kMaxTabStops, each stop a left tab
    // converted from twips to pixels.
    for (int i = 0; i < std::min({TabCount, int(Tabs.size()), kMaxTabStops}); ++i)
        tabs.append(QTextOption::Tab(Pixels(Tabs[i]), QTextOption::LeftTab));
    QTextCursor cursor = textCursor();
    // One edit block makes the change to every paragraph a single undo step.
    cursor.beginEditBlock();
    ForSelectedBlocks(cursor, [&](const QTextBlock& block) {
        QTextBlockFormat format = block.blockFormat();
        // Start and offset are recovered per paragraph, so setting one keeps the other. For
        // example, Offset 720 with an old start of 0 gives a left margin of 48 px and a text
        // indent of -48 px.
        const int oldOffset = -Twips(format.textIndent());
        const int oldStart = Twips(format.leftMargin()) - oldOffset;
        const int start = Mask & pmStartIndent ? StartIndent : oldStart;
        const int offset = Mask & pmOffset ? Offset : oldOffset;
        format.setLeftMargin(Pixels(start + offset));
        format.setTextIndent(Pixels(-offset));
        if (Mask & pmRightIndent) format.setRightMargin(Pixels(RightIndent));
        if (Mask & pmAlignment) format.setAlignment(alignment);
        if (Mask & pmTabStops) format.setTabPositions(tabs);
        if (Mask & pmSpaceBefore) format.setTopMargin(Pixels(SpaceBefore));
        if (Mask & pmSpaceAfter) format.setBottomMargin(Pixels(SpaceAfter));
        if (Mask & pmLineSpacing) {
            switch (rule) {
                case 3: format.setLineHeight(Pixels(spacing), QTextBlockFormat::MinimumHeight); break;
                case 4: format.setLineHeight(Pixels(spacing), QTextBlockFormat::FixedHeight); break;
                case 5: format.setLineHeight(spacing * 5.0, QTextBlockFormat::ProportionalHeight); break;
                default: format.setLineHeight(0, QTextBlockFormat::SingleHeight); break;
            }
        }
        QTextCursor at(block);
        at.setBlockFormat(format);
        // A paragraph gains a disc list only when it has none and loses only its own entry, so
        // repeated calls change nothing further.
        if (Mask & pmNumbering) {
            if (Numbering && !block.textList()) {
                QTextListFormat list;
                list.setStyle(QTextListFormat::ListDisc);
                list.setIndent(0);
                at.createList(list);
            } else if (!Numbering && block.textList()) {
                block.textList()->remove(block);
            }
        }
    });
    cursor.endEditBlock();
}

// Turning bullets on sets a hanging offset of 720 twips while each paragraph keeps its start
// indent, so lines after the first move 720 twips past it. Turning them off changes only the list,
// not the indents.
void TwwCustomRichEdit::SetBullets(bool On) {
    BeginFieldEdit();
    if (On) SetParagraphFormat(pmNumbering | pmOffset, QString(), 0, 0, 0, 0, {}, 0, 0, 0, 720, true);
    else SetParagraphFormat(pmNumbering, QString(), 0, 0, 0, 0, {}, 0, 0, 0, 0, false);
}
