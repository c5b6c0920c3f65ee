// The text of a rich-text memo cell as the grid gets it, over a real database file whose memo holds 1 MB of RTF:
// the bounded load (two chunks, the grid's default) and the whole load (LoadAllRTF), each beside the floor of
// reading the blob's bytes out of the field. The aim: the bounded load costs about the same however long the
// document is, and the whole load grows with it at a few times the parse of the same RTF into a bare document.
#include "controls/richedit/WwDBRichEdit.h"
#include "platform/db/ADOBlobStream.h"
#include "platform/db/ADOConnection.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/Field.h"
#include "platform/richtext/RtfReader.h"
#include "platform/sql/Connection.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

// One row whose Body is an RTF document of about the given size.
struct RtfTable {
    QTemporaryDir folder;
    TADOConnection connection;
    TADOQuery query;

    explicit RtfTable(int bytes) {
        const QString path = QDir(folder.path()).filePath(QStringLiteral("rtf.tvd"));
        sql::Connection::CreateDatabase({path, {}});
        connection.ConnectionString = QStringLiteral("Data Source=") + path;
        connection.LoginPrompt = false;
        connection.Open();
        connection.Execute("CREATE TABLE Notes (NoteId AUTOINCREMENT CONSTRAINT PrimaryKey PRIMARY KEY, Body MEMO)");
        QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard ");
        for (int i = 0; rtf.size() < bytes; ++i)
            rtf += QStringLiteral("{\\b word%1} plain text of the note\\par ").arg(i);
        rtf += QLatin1Char('}');
        TADOQuery insert;
        insert.SetConnection(&connection);
        insert.SQL.SetText(QStringLiteral("INSERT INTO Notes (Body) VALUES (:Body)"));
        insert.Parameters.ParamByName(QStringLiteral("Body")).SetValue(rtf);
        insert.ExecSQL();
        query.SetConnection(&connection);
        query.SQL.SetText(QStringLiteral("SELECT * FROM Notes"));
        query.Open();
    }
    TField* Body() { return &query.FieldByName(QStringLiteral("Body")); }
};

RtfTable& Table(int bytes) {
    static std::map<int, std::unique_ptr<RtfTable>> tables;
    auto& table = tables[bytes];
    if (!table) table = std::make_unique<RtfTable>(bytes);
    return *table;
}

void BM_BlobBytes(benchmark::State& state) {
    RtfTable& table = Table(int(state.range(0)));
    for (auto _ : state) {
        TADOBlobStream blob(*table.Body(), bmRead);
        benchmark::DoNotOptimize(blob.Size());
    }
}

void BM_CellTextBounded(benchmark::State& state) {
    RtfTable& table = Table(int(state.range(0)));
    TwwDBRichEdit edit(nullptr);
    for (auto _ : state) {
        edit.LoadFromFieldLimited(table.Body(), 2);
        benchmark::DoNotOptimize(edit.Text().size());
    }
}

void BM_CellTextWhole(benchmark::State& state) {
    RtfTable& table = Table(int(state.range(0)));
    TwwDBRichEdit edit(nullptr);
    for (auto _ : state) {
        edit.LoadFromBlobField(table.Body());
        benchmark::DoNotOptimize(edit.Text().size());
    }
}

void BM_ParseIntoBareDocument(benchmark::State& state) {
    RtfTable& table = Table(int(state.range(0)));
    const QByteArray rtf = table.Body()->AsString().toLatin1();
    for (auto _ : state) {
        QTextDocument document;
        richtext::ReadRtf(rtf, document);
        benchmark::DoNotOptimize(document.characterCount());
    }
}

BENCHMARK(BM_BlobBytes)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellTextBounded)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellTextWhole)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseIntoBareDocument)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
