// Documents as office programs write them, in their code pages, with tables and breaks: read here to the right
// words, and what the writer makes of them read to the same words by an independent reader, unrtf.
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/ShownText.h"
#include "support/OfficeRtf.h"
#include "support/Unrtf.h"

#include <gtest/gtest.h>
#include <QTextDocument>

using testing_env::UnrtfWords;
using testing_env::Words;

TEST(OfficeDocumentsTest, ReadToTheirTextHereAndToItsWordsInUnrtfAfterWriting) {
    for (const testing_env::OfficeRtf& office : testing_env::OfficeRtfDocuments()) {
        SCOPED_TRACE(office.name);
        QTextDocument document;
        richtext::ReadRtf(office.rtf, document);
        EXPECT_EQ(richtext::ShownText(document), office.text);
        const QByteArray written = richtext::WriteRtf(document);
        EXPECT_EQ(UnrtfWords(written), Words(office.text)) << written.constData();
    }
}
