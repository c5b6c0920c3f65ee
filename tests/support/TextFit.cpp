// The whole-text check of windows: needed text sizes from the controls' font metrics against their boxes.
#include "support/TextFit.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTreeView>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_env {
namespace {

constexpr int kUnbounded = 1 << 20;

// The height the text takes when wrapped at width, paragraph by paragraph.
int WrappedHeight(const QFontMetrics& metrics, const QString& text, int width) {
    int height = 0;
    for (const QString& paragraph : text.split(u'\n')) {
        height += paragraph.isEmpty()
                      ? metrics.lineSpacing()
                      : metrics.boundingRect(QRect(0, 0, width, kUnbounded), Qt::TextWordWrap, paragraph).height();
    }
    return height;
}

// The widest line or word the text must show on one line.
int WidestUnbreakable(const QFontMetrics& metrics, const QString& text, bool wraps) {
    int widest = 0;
    for (const QString& line : text.split(u'\n')) {
        const QStringList pieces = wraps ? line.split(u' ', Qt::SkipEmptyParts) : QStringList{line};
        for (const QString& piece : pieces) widest = std::max(widest, metrics.horizontalAdvance(piece));
    }
    return widest;
}

void ExpectFits(const QString& where, const QString& text, QSize needed, QSize box) {
    EXPECT_LE(needed.width(), box.width())
        << where.toStdString() << ": \"" << text.toStdString() << "\" is cut at the right";
    EXPECT_LE(needed.height(), box.height())
        << where.toStdString() << ": \"" << text.toStdString() << "\" is cut at the bottom";
}

void ExpectLabelFits(const QString& where, const QLabel& label) {
    const QFontMetrics metrics(label.font());
    const QString text = ui::StripAccelChars(label.text());
    const QRect box = label.contentsRect();
    const int height = label.wordWrap() ? WrappedHeight(metrics, text, box.width())
                                        : metrics.boundingRect(QRect(0, 0, kUnbounded, kUnbounded), 0, text).height();
    ExpectFits(where, text, {WidestUnbreakable(metrics, text, label.wordWrap()), height}, box.size());
}

// The memo's text area: inside its frame, beside its scroll bars, within the document margin.
QSize MemoTextArea(const QPlainTextEdit& memo) {
    QSize area = memo.contentsRect().size();
    const int bar = memo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &memo);
    if (memo.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) area.rwidth() -= bar;
    if (memo.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) area.rheight() -= bar;
    const int margin = int(memo.document()->documentMargin());
    return area - QSize(2 * margin, 2 * margin);
}

void ExpectMemoFits(const QString& where, const QPlainTextEdit& memo) {
    const QString text = memo.toPlainText();
    if (text.isEmpty()) return;
    const QFontMetrics metrics(memo.font());
    const QSize area = MemoTextArea(memo);
    const bool wraps = memo.lineWrapMode() != QPlainTextEdit::NoWrap;
    const int height =
        wraps ? WrappedHeight(metrics, text, area.width()) : int(text.split(u'\n').size()) * metrics.lineSpacing();
    ExpectFits(where, text, {WidestUnbreakable(metrics, text, wraps), height}, area);
}

void ExpectButtonFits(const QString& where, const QAbstractButton& button) {
    const QString text = ui::StripAccelChars(button.text());
    if (qobject_cast<const QPushButton*>(&button)) {
        // The text and the button's bevel on both sides.
        const QFontMetrics metrics(button.font());
        const int bevel = 2 * button.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
        ExpectFits(where, text, {metrics.horizontalAdvance(text) + bevel, metrics.height()}, button.size());
        return;
    }
    // A check box or radio button: its indicator, the gap and the text side by side, as the style lays them out.
    const QFontMetrics metrics(button.font());
    const int indicator = button.style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &button);
    ExpectFits(where, text, {button.sizeHint().width(), std::max(metrics.height(), indicator)}, button.size());
}

void ExpectGroupTitleFits(const QString& where, const QGroupBox& group) {
    const QFontMetrics metrics(group.font());
    const QString text = ui::StripAccelChars(group.title());
    ExpectFits(where, text, {metrics.horizontalAdvance(text) + 16, metrics.height()}, group.size());
}

// A drop-down list shows the chosen item in its box: each item it offers fits there. An edit box's text scrolls.
void ExpectItemsFit(const QString& where, const QComboBox& combo) {
    if (combo.isEditable()) return;
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    const int field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo).width();
    const QFontMetrics metrics(combo.font());
    for (int i = 0; i < combo.count(); ++i) {
        const QString text = combo.itemText(i);
        EXPECT_LE(metrics.horizontalAdvance(text), field)
            << where.toStdString() << ": item \"" << text.toStdString() << "\" is cut at the right";
    }
}

// Each column a list shows has its heading whole between the heading's margins.
void ExpectHeadingsFit(const QString& where, const QHeaderView& header) {
    if (!header.isVisibleTo(header.window()) || !header.model() || header.orientation() != Qt::Horizontal) return;
    const QFontMetrics metrics(header.font());
    const int margins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    for (int i = 0; i < header.count(); ++i) {
        if (header.isSectionHidden(i) || header.sectionSize(i) == 0) continue;
        const QString text = header.model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_LE(metrics.horizontalAdvance(text) + margins, header.sectionSize(i))
            << where.toStdString() << ": heading \"" << text.toStdString() << "\" is cut at the right";
    }
}

// The tabs of a page control stand side by side within it: none hides behind the tab row's scroll arrows.
void ExpectTabsShown(const QString& where, const QTabWidget& pages) {
    EXPECT_LE(pages.tabBar()->sizeHint().width(), pages.width())
        << where.toStdString() << ": the tabs are wider than their row, the last hide behind its arrows";
}

std::optional<QFont>& PlatformFont() {
    static std::optional<QFont> font;
    return font;
}

// Two fonts that draw alike: the same face at the same pixel size.
bool DrawAlike(const QFont& a, const QFont& b) {
    const QFontInfo first(a);
    const QFontInfo second(b);
    return first.family() == second.family() && first.pixelSize() == second.pixelSize() &&
           first.weight() == second.weight() && first.italic() == second.italic();
}

std::string Described(const QFont& font) {
    const QString size = font.pointSizeF() > 0 ? QStringLiteral("%1 pt").arg(font.pointSizeF())
                                               : QStringLiteral("%1 px").arg(font.pixelSize());
    return QStringLiteral("%1 %2 (drawn with %3)").arg(font.family(), size, QFontInfo(font).family()).toStdString();
}

// The part of the control the window shows, in the window's coordinates: its box cut to every container's box
// on the way up. None for a control in a window of its own (a dropped list), which lies over the window by design.
// What of the control can be covered: a label that paints no background of its own shows only its text, so its
// empty box may lie under another control (a chooser beside a centred caption); any other control its whole box.
QRect VisiblePart(const QWidget& control) {
    const auto* label = qobject_cast<const QLabel*>(&control);
    if (!label || label->autoFillBackground() || !label->pixmap().isNull()) return control.rect();
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    return QFontMetrics(label->font()).boundingRect(label->contentsRect(), flags, ui::StripAccelChars(label->text()));
}

std::optional<QRect> ShownArea(const QWidget& window, const QWidget& control) {
    QRect area = VisiblePart(control);
    const QWidget* widget = &control;
    while (widget != &window) {
        if (widget->isWindow() || !widget->parentWidget()) return std::nullopt;
        area.translate(widget->pos());
        widget = widget->parentWidget();
        area &= widget->rect();
    }
    return area;
}

bool IsScrollerView(const QWidget& widget) {
    const auto* scroller = qobject_cast<const QAbstractScrollArea*>(widget.parentWidget());
    return scroller && scroller->viewport() == &widget;
}

}  // namespace

void SaveShotWhenAsked(const QWidget& window) {
    const QString folder = qEnvironmentVariable("TAVORIN_UI_SHOTS");
    if (folder.isEmpty()) return;
    static int count = 0;
    const QString name = QStringLiteral("%1/%2-%3-%4pt.png")
                             .arg(folder)
                             .arg(++count, 2, 10, QLatin1Char('0'))
                             .arg(window.objectName())
                             .arg(QApplication::font().pointSize());
    EXPECT_TRUE(const_cast<QWidget&>(window).grab().save(name)) << name.toStdString();
}

void ExpectTextsWhole(const QWidget& window) {
    SaveShotWhenAsked(window);
    if (window.isWindow()) {
        // The smaller common screens, 1366 x 768 and 1280 x 1024, less a title bar and a desktop panel.
        const QSize screen(1280, 768 - 64);
        EXPECT_LE(window.width(), screen.width()) << window.objectName().toStdString() << " is wider than the screen";
        EXPECT_LE(window.height(), screen.height())
            << window.objectName().toStdString() << " is taller than the screen";
    }
    QList<std::pair<QWidget*, std::optional<QRect>>> controls;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Only the program's controls: a memo's viewport and scroll bars are checked with the memo.
        if (!dynamic_cast<TControl*>(widget) || !widget->isVisibleTo(&window)) continue;
        // A control of no size (a preview's focus holder) shows nothing and covers nothing.
        if (widget->geometry().isEmpty()) continue;
        const QString where = window.objectName() + u'.' + widget->objectName();
        // A scroller's content may be larger than its view.
        if (QWidget* parent = widget->parentWidget(); parent && !IsScrollerView(*parent)) {
            EXPECT_TRUE(parent->rect().contains(widget->geometry()))
                << where.toStdString() << " reaches outside its parent " << parent->objectName().toStdString();
        }
        const std::optional<QRect> shown = ShownArea(window, *widget);
        for (const auto& [other, otherShown] : controls) {
            // A control's own unnamed parts (a spin edit's two buttons) are laid out by the control.
            if (widget->objectName().isEmpty() && other->objectName().isEmpty()) continue;
            // A container holds its controls by design; any other two must not share a pixel, wherever their
            // parents put them.
            if (other->isAncestorOf(widget) || widget->isAncestorOf(other)) continue;
            if (shown && otherShown && shown->intersects(*otherShown))
                ADD_FAILURE() << where.toStdString() << " overlaps " << other->objectName().toStdString();
        }
        controls.append({widget, shown});
        if (auto* label = qobject_cast<QLabel*>(widget)) ExpectLabelFits(where, *label);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) ExpectMemoFits(where, *memo);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget)) ExpectButtonFits(where, *button);
        else if (auto* group = qobject_cast<QGroupBox*>(widget)) ExpectGroupTitleFits(where, *group);
        else if (auto* combo = qobject_cast<QComboBox*>(widget)) ExpectItemsFit(where, *combo);
        else if (auto* list = qobject_cast<QTreeView*>(widget)) ExpectHeadingsFit(where, *list->header());
        else if (auto* pages = qobject_cast<QTabWidget*>(widget)) ExpectTabsShown(where, *pages);
    }
}

void RecordPlatformFont(const QFont& font) { PlatformFont() = font; }

void AtEachTestFont(const std::function<void()>& check) {
    // The runs on a real X server select these tests by name.
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        test && std::string_view(test->name()).find("AtEachFont") == std::string_view::npos) {
        ADD_FAILURE() << "a test that checks at each font has \"AtEachFont\" in its name";
    }
    struct RestoreFont {
        QFont pinned = QApplication::font();
        ~RestoreFont() { QApplication::setFont(pinned); }
    } restore;
    std::vector<QFont> checked;
    const auto round = [&](const QFont& font, const std::string& which) {
        for (const QFont& earlier : checked) {
            if (DrawAlike(earlier, font)) return;
        }
        checked.push_back(font);
        QApplication::setFont(font);
        SCOPED_TRACE("at " + which);
        check();
    };
    round(restore.pinned, "the pinned test font " + Described(restore.pinned));
    {
        // Longer day and month names, in another order, at the larger font.
        struct RestoreSettings {
            TFormatSettings pinned = ::FormatSettings;
            ~RestoreSettings() { ::FormatSettings = pinned; }
        } settings;
        ::FormatSettings = rtl::FormatSettingsFromLocale(QLocale(QLocale::German, QLocale::Germany));
        round(QFont(QStringLiteral("DejaVu Sans"), 11), "the larger desktop font DejaVu Sans 11 pt, German dates");
    }
    if (PlatformFont()) round(*PlatformFont(), "the platform's default font " + Described(*PlatformFont()));
}

}  // namespace testing_env
