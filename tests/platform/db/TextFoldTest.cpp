// One case fold for the engine's =, LIKE and indexes and for the searches in memory, and the indexes of files made
// under the earlier fold rebuilt once, whole, at their next open.
#include "AdoFixture.h"

#include "platform/db/ADODataSet.h"
#include "platform/rtl/CaseFold.h"
#include "platform/sql/Compaction.h"
#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"
#include "platform/sql/TextCompare.h"
#include "platform/sql/TextIndexes.h"
#include "support/CrashChild.h"

#include <sqlite3.h>
#include <QFile>

namespace {

// The letters, and which of them are one letter without regard to case: the Turkish i in its four spellings, the
// sharp s in either case (the two letters "SS" are not one), K with the Kelvin sign, sigma with the final sigma.
const QStringList kLetters = {u"İ"_qs, u"i"_qs, u"I"_qs,      u"ı"_qs, u"ß"_qs, u"ẞ"_qs, u"SS"_qs,
                              u"K"_qs, u"k"_qs, u"\u212A"_qs, u"Σ"_qs, u"σ"_qs, u"ς"_qs};
const QList<QStringList> kSameLetters = {{u"İ"_qs, u"i"_qs, u"I"_qs, u"ı"_qs},
                                         {u"ß"_qs, u"ẞ"_qs},
                                         {u"SS"_qs},
                                         {u"K"_qs, u"k"_qs, u"\u212A"_qs},
                                         {u"Σ"_qs, u"σ"_qs, u"ς"_qs}};

QStringList Sorted(QStringList list) {
    list.sort();
    return list;
}

QStringList Column(const sql::Database& database, const QString& nativeSql, const QString& bound) {
    const auto statement = database.Prepare(nativeSql);
    statement->Bind(0, bound);
    QStringList values;
    while (statement->Step()) values << statement->Value(0).toString();
    return Sorted(values);
}

// The collation as files of earlier versions were built with: Unicode's simple folding alone.
int EarlierFold(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return QString::fromUtf8(static_cast<const char*>(a), lengthA)
        .compare(QString::fromUtf8(static_cast<const char*>(b), lengthB), Qt::CaseInsensitive);
}

const char* const kChildFile = "TAVORIN_CHILD_FILE";

// A file of an earlier version: its index of names built in the earlier fold's order, its user_version 0.
void MakeEarlierFile(const QString& path) {
    sql::Connection::CreateDatabase({path, {}});
    {
        sql::Connection connection(db_test::ConnectionStringFor(path));
        connection.Execute(QStringLiteral("CREATE TABLE Cities (City TEXT(30))"));
        connection.Execute(QStringLiteral("CREATE INDEX CityIndex ON Cities (City)"));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_create_collation_v2(db, "UNICASE", SQLITE_UTF8, nullptr, EarlierFold, nullptr);
    QString insert = QStringLiteral("INSERT INTO Cities (City) VALUES ('İSTANBUL'), ('istanbul'), ('Istanbul')");
    for (int i = 0; i < 200; ++i) insert += QStringLiteral(", ('City %1')").arg(i, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(sqlite3_exec(db, insert.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version = 0", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close_v2(db);
}

// A file of an earlier version whose unique index on the fields holds the rows (a City and a Country each) as the
// earlier fold keeps them apart.
void MakeEarlierUniqueFile(const QString& path, const QString& fields, const QList<QStringList>& rows) {
    sql::Connection::CreateDatabase({path, {}});
    {
        sql::Connection connection(db_test::ConnectionStringFor(path));
        connection.Execute(QStringLiteral("CREATE TABLE Cities (City TEXT(30), Country TEXT(30))"));
        connection.Execute(QStringLiteral("CREATE UNIQUE INDEX CityIndex ON Cities (%1)").arg(fields));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_create_collation_v2(db, "UNICASE", SQLITE_UTF8, nullptr, EarlierFold, nullptr);
    for (const QStringList& row : rows) {
        const QString insert = QStringLiteral("INSERT INTO Cities (City, Country) VALUES (%1, %2)")
                                   .arg(sql::QuoteText(row[0]), sql::QuoteText(row[1]));
        EXPECT_EQ(sqlite3_exec(db, insert.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version = 0", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close_v2(db);
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file's fold version, and whether its indexes hold their keys in the order of the fold that version names.
std::pair<int, bool> FoldAndOrder(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
    sqlite3_step(statement);
    const int version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    if (version >= sql::kTextFoldVersion) sql::RegisterTextCompare(db);
    else sqlite3_create_collation_v2(db, "UNICASE", SQLITE_UTF8, nullptr, EarlierFold, nullptr);
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    sqlite3_step(statement);
    const bool ordered = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) == "ok";
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return {version, ordered};
}

// Through the index after the open: all three spellings of the city.
QStringList FoundThroughTheIndex(const QString& path) {
    const sql::Connection connection(db_test::ConnectionStringFor(path));
    const QString index = connection.Native()
                              .QueryValue(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                                         "tbl_name = 'Cities' AND sql IS NOT NULL"))
                              .toString();
    return Column(connection.Native(),
                  QStringLiteral("SELECT City FROM Cities INDEXED BY \"%1\" WHERE City = ?").arg(index),
                  QStringLiteral("istanbul"));
}

const QStringList kIstanbul = {u"Istanbul"_qs, u"istanbul"_qs, u"İSTANBUL"_qs};

class TextFoldSearches : public db_test::AdoTest {};

}  // namespace

// Asked through =, through the index, through LIKE, and in memory (the comparison, the fold, a dataset's Locate and
// filter),
// each letter finds the same rows.
TEST_F(TextFoldSearches, EachLetterFindsTheSameRowsThroughEqualsAnIndexLikeAndASearchInMemory) {
    connection.Execute(
        "CREATE TABLE Letters (LetterId AUTOINCREMENT CONSTRAINT PrimaryKey PRIMARY KEY, Letter TEXT(10))");
    connection.Execute("CREATE INDEX LetterIndex ON Letters (Letter)");
    for (const QString& letter : kLetters)
        connection.Execute(QStringLiteral("INSERT INTO Letters (Letter) VALUES (\"%1\")").arg(letter));
    const sql::Database& native = connection.Engine().Native();
    const QString index = native
                              .QueryValue(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                                         "tbl_name = 'Letters' AND name LIKE '%LetterIndex%'"))
                              .toString();
    ASSERT_FALSE(index.isEmpty());
    TADOQuery query;
    OpenQuery(query, QStringLiteral("SELECT Letter FROM Letters"));
    for (const QStringList& same : kSameLetters) {
        for (const QString& asked : same) {
            SCOPED_TRACE(asked.toStdString());
            const QStringList expected = Sorted(same);
            EXPECT_EQ(Column(native, QStringLiteral("SELECT Letter FROM Letters NOT INDEXED WHERE Letter = ?"), asked),
                      expected);
            EXPECT_EQ(Column(native,
                             QStringLiteral("SELECT Letter FROM Letters INDEXED BY \"%1\" WHERE Letter = ?").arg(index),
                             asked),
                      expected);
            EXPECT_EQ(Column(native, QStringLiteral("SELECT Letter FROM Letters WHERE Letter LIKE ?"), asked),
                      expected);
            QStringList compared, folded;
            for (const QString& letter : kLetters) {
                if (sql::CompareText(letter, asked) == 0) compared << letter;
                if (rtl::SameTextFolded(letter, asked)) folded << letter;
                EXPECT_EQ(sql::MatchesLike(letter, asked), same.contains(letter)) << letter.toStdString();
            }
            EXPECT_EQ(Sorted(compared), expected);
            EXPECT_EQ(Sorted(folded), expected);
            ASSERT_TRUE(query.Locate("Letter", asked, {loCaseInsensitive}));
            EXPECT_TRUE(same.contains(query.FieldByName("Letter").AsString()));
            // A dataset's filter on the beginning of a text.
            query.SetFilter(QStringLiteral("Letter = '%1*'").arg(asked));
            query.SetFiltered(true);
            QStringList filtered;
            for (query.First(); !query.Eof(); query.Next()) filtered << query.FieldByName("Letter").AsString();
            query.SetFiltered(false);
            EXPECT_EQ(Sorted(filtered), expected);
        }
    }
}

TEST(TextFold, AnIndexBuiltUnderTheEarlierFoldIsRebuiltOnceAtTheNextOpen) {
    const QString path = db_test::DatabasePath();
    MakeEarlierFile(path);
    EXPECT_EQ(FoundThroughTheIndex(path), kIstanbul);
    EXPECT_EQ(FoldAndOrder(path), std::make_pair(sql::kTextFoldVersion, true));
    // A new file is of the fold of now from the start, and so is a compacted copy, whose indexes are built anew.
    const QString fresh = path + QStringLiteral(".new");
    sql::Connection::CreateDatabase({fresh, {}});
    EXPECT_EQ(FoldAndOrder(fresh).first, sql::kTextFoldVersion);
    const QString earlier = path + QStringLiteral(".earlier");
    const QString compacted = path + QStringLiteral(".compacted");
    MakeEarlierFile(earlier);
    sql::CompactDatabase(db_test::ConnectionStringFor(earlier), db_test::ConnectionStringFor(compacted));
    EXPECT_EQ(FoldAndOrder(compacted), std::make_pair(sql::kTextFoldVersion, true));
}

// Only a file of an earlier fold is written at its open: one of the fold of now or a later one takes no write
// transaction, which would wait for another user's.
TEST(TextFold, OnlyAFileOfAnEarlierFoldIsWrittenAtItsOpen) {
    for (const int version : {sql::kTextFoldVersion - 1, sql::kTextFoldVersion, sql::kTextFoldVersion + 1}) {
        SCOPED_TRACE(version);
        const QString path = QDir(testing_env::TempDir()).filePath(QStringLiteral("fold-%1.tvd").arg(version));
        MakeEarlierFile(path);
        sql::Database database;
        database.Open(path, SQLITE_OPEN_READWRITE);
        database.Exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
        sql::RegisterTextCompare(database.Handle());
        int commits = 0;
        sqlite3_commit_hook(
            database.Handle(),
            [](void* count) {
                ++*static_cast<int*>(count);
                return 0;
            },
            &commits);
        EXPECT_EQ(sql::RebuildTextIndexes(database), QString());
        EXPECT_EQ(commits, version < sql::kTextFoldVersion ? 1 : 0);
    }
}

// Keys that the fold of now makes one where a unique index wants them apart: the rebuild is refused whole, the
// user is told which table, fields and values once, and later opens in the run leave the file alone. Keys still
// apart (in a second field, or different letters) let it through.
TEST(TextFold, AUniqueIndexWhoseKeysTheFoldOfNowMakesOneKeepsTheFileAsItWasAndSaysWhyOnce) {
    const QString tail = QStringLiteral(
        " The database has been left as it was. Until one of the two is changed, a search for them may not find "
        "them. After the change, the indexes are brought up to date the next time the program is started and opens "
        "the database.");
    const struct {
        QString name, fields;
        QList<QStringList> rows;
        QString refusal;
    } cases[] = {
        {"one-field.tvd",
         "City",
         {{u"İSTANBUL"_qs, "TR"}, {u"istanbul"_qs, "TR"}},
         u"The text indexes of table Cities could not be brought up to date: \"İSTANBUL\" and \"istanbul\" in "
         u"field City now count as the same, and that field's values must all differ."_qs +
             tail},
        {"two-fields.tvd",
         "City, Country",
         {{"Ankara", "TR"}, {u"İzmir"_qs, "TR"}, {u"izmir"_qs, "TR"}},
         u"The text indexes of table Cities could not be brought up to date: \"İzmir\" / \"TR\" and \"izmir\" / "
         u"\"TR\" in fields City / Country now count as the same, and those fields' values taken together must all "
         u"differ."_qs +
             tail},
        {"two-countries.tvd", "City, Country", {{u"İzmir"_qs, "TR"}, {u"izmir"_qs, "GR"}}, {}},
        {"other-letters.tvd", "City", {{u"İSTANBUL"_qs, "TR"}, {u"istanbuk"_qs, "TR"}}, {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name.toStdString());
        const QString path = QDir(testing_env::TempDir()).filePath(each.name);
        MakeEarlierUniqueFile(path, each.fields, each.rows);
        const QByteArray before = Bytes(path);
        {
            const sql::Connection connection(db_test::ConnectionStringFor(path));
            EXPECT_EQ(connection.TextIndexRefusal(), each.refusal);
        }
        if (each.refusal.isEmpty()) {
            EXPECT_EQ(FoldAndOrder(path), std::make_pair(sql::kTextFoldVersion, true));
            continue;
        }
        EXPECT_EQ(Bytes(path), before);
        const sql::Connection again(db_test::ConnectionStringFor(path));
        EXPECT_EQ(again.TextIndexRefusal(), QString());
        EXPECT_EQ(FoldAndOrder(path), std::make_pair(0, true));
    }
}

// The program's next start tries again, and once the user has made the keys differ, the rebuild goes through.
TEST(TextFold, ARefusedRebuildIsDoneAtTheNextStartOnceTheKeysDiffer) {
    const QString path = QDir(testing_env::TempDir()).filePath(QStringLiteral("renamed.tvd"));
    MakeEarlierUniqueFile(path, QStringLiteral("City"), {{u"İSTANBUL"_qs, "TR"}, {u"istanbul"_qs, "TR"}});
    EXPECT_FALSE(sql::Connection(db_test::ConnectionStringFor(path)).TextIndexRefusal().isEmpty());
    QProcessEnvironment environment;
    environment.insert(kChildFile, path);
    EXPECT_EQ(testing_env::RunChildTest(QStringLiteral("CrashChild.DISABLED_OpensTheFile"), environment).exitCode, 0);
    EXPECT_EQ(FoldAndOrder(path).first, 0);
    // Changed in the indexes' own order, as the program of that fold would.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_create_collation_v2(db, "UNICASE", SQLITE_UTF8, nullptr, EarlierFold, nullptr);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE Cities SET City = 'Izmir' WHERE City = 'istanbul'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close_v2(db);
    EXPECT_EQ(testing_env::RunChildTest(QStringLiteral("CrashChild.DISABLED_OpensTheFile"), environment).exitCode, 0);
    EXPECT_EQ(FoldAndOrder(path), std::make_pair(sql::kTextFoldVersion, true));
}

TEST(CrashChild, DISABLED_OpensTheFile) {
    sql::Connection connection(db_test::ConnectionStringFor(qEnvironmentVariable(kChildFile)));
}

// A kill at any step of the open leaves the old indexes with the old version or the new ones with the new, and the
// next open finishes the rebuild.
TEST(TextFold, ARebuildKilledAtAnyPointLeavesTheOldIndexesOrTheNewAndTheNextOpenFinishes) {
    const QString path = db_test::DatabasePath();
    for (const QString point : {"native-exec", "text-indexes-rebuilt"}) {
        int kills = 0;
        for (int pass = 1; pass < 50; ++pass) {
            const std::string where = point.toStdString() + ':' + std::to_string(pass);
            for (const QString& file : QDir(testing_env::TempDir()).entryList(QDir::Files))
                QFile::remove(QDir(testing_env::TempDir()).filePath(file));
            MakeEarlierFile(path);
            QProcessEnvironment environment;
            environment.insert(kChildFile, path);
            environment.insert("TAVORIN_KILL_AT", QStringLiteral("%1:%2").arg(point).arg(pass));
            const testing_env::ChildResult result =
                testing_env::RunChildTest(QStringLiteral("CrashChild.DISABLED_OpensTheFile"), environment);
            EXPECT_TRUE(result.killed || result.exitCode == 0) << where;
            EXPECT_TRUE(FoldAndOrder(path).second) << where;
            EXPECT_EQ(FoundThroughTheIndex(path), kIstanbul) << where;
            EXPECT_EQ(FoldAndOrder(path), std::make_pair(sql::kTextFoldVersion, true)) << where;
            if (!result.killed) break;
            ++kills;
        }
        EXPECT_GT(kills, 0) << point.toStdString();
    }
}
