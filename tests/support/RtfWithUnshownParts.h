// A document as a word processor writes it, with what a rich edit's text does not show: a table, a footnote, a
// hyperlink, a PNG picture and a Windows metafile picture; and the check that a saved copy still holds all five,
// for this program's reader and for an independent one, unrtf.
#pragma once

#include "platform/richtext/RtfKeptParts.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/ShownText.h"
#include "support/Unrtf.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace testing_env {

struct RtfWithUnshownParts {
    QByteArray rtf;
    QByteArray png;
    QByteArray wmf;
    QColor pngColour;
    // The document's words as it shows them.
    QString text;
};

inline RtfWithUnshownParts MakeRtfWithUnshownParts() {
    RtfWithUnshownParts document;
    document.pngColour = QColor(10, 200, 30);
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(document.pngColour);
    QBuffer png(&document.png);
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    // A placeable metafile's header and an end record: nothing this program draws.
    document.wmf = QByteArray::fromHex("0100090000034c00000000000000000003000000000000");
    document.rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
        "{\\f1\\fswiss\\fcharset0 Arial;}}\r\n"
        "{\\colortbl ;\\red0\\green0\\blue255;}\r\n{\\*\\generator Msftedit 5.41.21.2510;}"
        "{\\info{\\title Price list}}\\viewkind4\\uc1\r\n"
        "\\pard\\f0\\fs24 See {\\field{\\*\\fldinst {HYPERLINK \"http://example.com/prices\"}}"
        "{\\fldrslt {\\cf1\\ul our prices}}}\\cf0\\ulnone  today{\\super\\chftn}"
        "{\\footnote \\pard\\plain \\f0\\fs20 {\\super\\chftn} Prices include tax.}.\\par\r\n"
        "\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl Room\\cell Price\\cell\\row\r\n"
        "\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl Hall\\cell 40\\cell\\row\r\n"
        "\\pard Logo {\\pict\\pngblip\\picw4\\pich3\\picwgoal600\\pichgoal450\r\n" +
        document.png.toHex() + "} plan {\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720\r\n" +
        document.wmf.toHex() + "}\\par\r\n}\r\n";
    document.text = QStringLiteral("See our prices today.\nRoom\tPrice\nHall\t40\nLogo  plan ");
    return document;
}

// The kept groups of the document, in their order.
inline QList<QByteArray> KeptGroups(const QTextDocument& document) {
    QList<QByteArray> groups;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QByteArray group =
                    it.fragment().charFormat().property(richtext::kKeptGroupProperty).toByteArray();
                !group.isEmpty())
                groups += group;
    return groups;
}

// The saved document still holds the table, the footnote, the link and both pictures, and shows the text.
inline void ExpectAllFiveKept(const QByteArray& saved, const RtfWithUnshownParts& original, const QString& text) {
    QTextDocument read;
    richtext::ReadRtf(saved, read);
    EXPECT_EQ(richtext::ShownText(read), text) << saved.constData();
    QTextTable* table = nullptr;
    for (auto it = read.rootFrame()->begin(); !it.atEnd() && !table; ++it)
        table = qobject_cast<QTextTable*>(it.currentFrame());
    ASSERT_NE(table, nullptr) << saved.constData();
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    QString linked;
    QString href;
    for (QTextBlock block = read.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor()) {
                linked += it.fragment().text();
                href = it.fragment().charFormat().anchorHref();
            }
    EXPECT_EQ(linked, QStringLiteral("our prices"));
    EXPECT_EQ(href, QStringLiteral("http://example.com/prices"));
    const QList<QByteArray> groups = KeptGroups(read);
    ASSERT_EQ(groups.size(), 3) << saved.constData();
    EXPECT_TRUE(groups[0].startsWith("{\\footnote") && groups[0].contains("Prices include tax.")) << groups[0].data();
    EXPECT_TRUE(groups[1].contains(original.png.toHex()));
    EXPECT_TRUE(groups[2].contains(original.wmf.toHex()));
    // The PNG shows as itself, the metafile as a frame of its size (an inch by half an inch).
    QList<QImage> images;
    for (QTextBlock block = read.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat format = it.fragment().charFormat().toImageFormat();
                images += read.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
                EXPECT_GT(format.width(), 0);
            }
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images[0].pixelColor(1, 1), original.pngColour);
    EXPECT_EQ(images[1].size(), QSize(96, 48));

    const UnrtfOutput html = RunUnrtf(saved, QStringLiteral("--html"));
    EXPECT_TRUE(html.output.contains(QStringLiteral("<table"))) << html.output.toStdString();
    EXPECT_TRUE(html.output.contains(QStringLiteral(">Hall<"))) << html.output.toStdString();
    EXPECT_TRUE(html.output.contains(QStringLiteral("Prices include tax."))) << html.output.toStdString();
    EXPECT_TRUE(html.output.contains(QStringLiteral("href=\"\"http://example.com/prices\"\"")))
        << html.output.toStdString();
    EXPECT_EQ(html.pictures.value(QStringLiteral("pict001.png")), original.png);
    EXPECT_EQ(html.pictures.value(QStringLiteral("pict002.wmf")), original.wmf);
}

}  // namespace testing_env
