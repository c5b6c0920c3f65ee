// The chunks of a stream-in (halving, line breaks, the bounded load's counting and cut), the memory stream's
// capacity, and the removal of highlight control words.
#include "controls/richedit/WwRichEdit.h"
#include "controls/richedit/WwRichMemoryStream.h"
#include "controls/richedit/WwRichStreamChunks.h"

#include <gtest/gtest.h>

namespace {

using controls::ReadRichChunk;
using controls::RichReadState;

TwwRichMemoryStream StreamOf(const QByteArray& bytes) {
    TwwRichMemoryStream stream;
    stream.Write(bytes.constData(), bytes.size());
    stream.SetPosition(0);
    return stream;
}

// Every chunk the reader hands back, with its byte count.
std::vector<QByteArray> Chunks(const QByteArray& bytes, int bufferSize, int maxChunks) {
    TwwRichMemoryStream stream = StreamOf(bytes);
    RichReadState state{&stream, 0, maxChunks};
    std::vector<QByteArray> chunks;
    QByteArray buffer(bufferSize, 'x');
    for (int read = 1; read > 0;) {
        EXPECT_TRUE(ReadRichChunk(state, buffer.data(), bufferSize, read));
        if (read > 0) chunks.push_back(buffer.left(read));
        if (chunks.size() > 100) break;
    }
    return chunks;
}

TEST(RichStreamChunks, EachChunkIsHalfTheBufferWithLineBreaksMadeCrLf) {
    const auto chunks = Chunks("ab\ncd\r\nef\rg", 8, 0);
    // Four bytes a chunk; the lone LF, the CR LF and the lone CR all become CR LF.
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0], "ab\r\nc");
    EXPECT_EQ(chunks[1], "d\r\ne");
    EXPECT_EQ(chunks[2], "f\r\ng");
}

TEST(RichStreamChunks, ACrEndingAChunkIsDropped) {
    // "abc\r" then "x": the CR that ends the first chunk is lost with nothing to stand for it.
    const auto chunks = Chunks("abc\rx", 8, 0);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0], "abc");
    EXPECT_EQ(chunks[1], "x");
}

TEST(RichStreamChunks, ALimitCountsEachChunkTwiceAndCutsTheLastAfterPard) {
    // Sixteen bytes a chunk.
    const QByteArray rtf = "{\\rtf1\\ansi abcd\\pard {\\b one} two}";
    const auto unlimited = Chunks(rtf, 32, 0);
    ASSERT_EQ(unlimited.size(), 3u);
    // The grid's limit of 2 reads one chunk and cuts nothing.
    EXPECT_EQ(Chunks(rtf, 32, 2), std::vector<QByteArray>{"{\\rtf1\\ansi abcd"});
    // 3 reads two chunks and closes the last at its first "{" after "\pard"; the byte count stays.
    const auto cut = Chunks(rtf, 32, 3);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[1], QByteArray("\\pard }\0b one} t", 16));
    // Without "\pard" in the last chunk nothing is cut.
    EXPECT_EQ(Chunks(rtf, 32, 1), std::vector<QByteArray>{"{\\rtf1\\ansi abcd"});
}

TEST(RichStreamChunks, AFailingStreamIsReportedAsAnError) {
    struct Failing : TStream {
        qint64 Read(void*, qint64) override { throw EReadError(QStringLiteral("Stream read error")); }
        qint64 Write(const void*, qint64) override { return 0; }
        qint64 Seek(qint64, TSeekOrigin) override { return 0; }
        void SetSize(qint64) override {}
    } failing;
    RichReadState state{&failing, 0, 0};
    char buffer[16];
    int read = -1;
    EXPECT_FALSE(ReadRichChunk(state, buffer, sizeof buffer, read));
    EXPECT_EQ(read, 0);
}

TEST(RichMemoryStream, GrowsInWholeStepsAndFreesAtZero) {
    TwwRichMemoryStream stream;
    EXPECT_EQ(stream.Capacity(), 0);
    stream.Write("abc", 3);
    EXPECT_EQ(stream.Capacity(), 131072);
    EXPECT_EQ(stream.Size(), 3);
    stream.SetSize(131073);
    EXPECT_EQ(stream.Capacity(), 262144);
    EXPECT_EQ(stream.Bytes().left(3), "abc");
    stream.SetSize(0);
    EXPECT_EQ(stream.Capacity(), 0);
    EXPECT_THROW(stream.SetCapacity(std::numeric_limits<qint64>::max() - 5), EStreamError);
    EXPECT_EQ(stream.Capacity(), 0) << "a failed growth keeps the stream as it was";
}

TEST(RichHighlight, ControlWordsGoAndALiteralInTheTextStays) {
    EXPECT_EQ(controls::WithoutHighlight("{\\plain\\cf1\\highlight2 red}{\\highlight12\\b x}"),
              "{\\plain\\cf1 red}{\\b x}");
    // The blank that ends the word stays where dropping it would join the word before to the text.
    EXPECT_EQ(controls::WithoutHighlight("{\\plain\\highlight2 red}"), "{\\plain red}");
    EXPECT_EQ(controls::WithoutHighlight("{\\f1\\highlight2 23}"), "{\\f1 23}");
    EXPECT_EQ(controls::WithoutHighlight("{\\plain a \\\\highlight3 b}"), "{\\plain a \\\\highlight3 b}");
    EXPECT_EQ(controls::WithoutHighlight("\\\\highlight \\highlight4 z"), "\\\\highlight z");
}

}  // namespace
