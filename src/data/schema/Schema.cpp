// The schema as Jet SQL: creation of a 5.2 database and the five upgrade steps up to 6.3.
#include "data/schema/Schema.h"

#include "platform/sql/DateLiterals.h"

namespace data {

namespace {

// Primary keys are declared unique as well: the engine lets a foreign key refer only to a unique index.

// Tasks as creation makes it; the 5.2 step adds the same table to older files.
const QStringList kTasks = {
    QStringLiteral("CREATE TABLE Tasks (TaskId AUTOINCREMENT(1000,1), BookingId INTEGER, Status INTEGER, "
                   "PercentCompleted INTEGER, Priority INTEGER, StartDate DATETIME, DueDate DATETIME, "
                   "CompletedDate DATETIME, Subject TEXT(50), Assignee TEXT(20), Description TEXT)"),
    QStringLiteral("CREATE UNIQUE INDEX PrimaryKey ON Tasks (TaskId) WITH PRIMARY"),
    QStringLiteral("CREATE UNIQUE INDEX BookingIdIndex ON Tasks (BookingId)"),
};

// Shared by creation and by the 5.2 step, so a created file and an upgraded one get the same
// Reports table; its key is declared inline instead of through a separate unique index.
const QString kReports = QStringLiteral("CREATE TABLE Reports (ReportName TEXT(32) PRIMARY KEY,ReportSetup TEXT)");

// Only the SQL text is given, so every other member of UpgradeStatement, mayFail among them, keeps
// its default; Step62 is where statements are built with mayFail set explicitly.
std::vector<UpgradeStatement> Statements(const QStringList& texts) {
    std::vector<UpgradeStatement> statements;
    for (const QString& text : texts) statements.push_back({text});
    return statements;
}

}  // namespace

// Builds a database at the 5.2 layout, not 6.3: RanvelGlobal carries the Schema_Ranvel50_5_2
// column that Step52 also adds, so Step61 and the later steps apply to a new file as to an
// upgraded 5.2 one. Types, Features, Groups and Resources come before the tables whose foreign
// keys refer to them, and each gets its unique key index right after its table. untilDate reaches
// the single global row through sql::DateLiteral, and the VALUES follow the INSERT column list,
// not the table order.
QStringList CreationStatements(TDateTime untilDate) {
    QStringList statements = {
        QStringLiteral("CREATE TABLE [RanvelGlobal] (Title TEXT(30), BookingRestrictMode INTEGER, "
                       "BookingRestrictDaysAhead INTEGER, BookingRestrictUntilDate DATETIME, "
                       "BookingPasswordPermitted LOGICAL, CheckReclaim LOGICAL, CheckReclaimSize INTEGER, "
                       "HistoryLogMode INTEGER, UseridMode INTEGER, UserMessageMode INTEGER, UserMessage TEXT, "
                       "Schema_Ranvel50_5_2 INTEGER)"),
        QStringLiteral("INSERT INTO RanvelGlobal (BookingRestrictMode, BookingRestrictUntilDate, "
                       "BookingRestrictDaysAhead, BookingPasswordPermitted, UseridMode, CheckReclaim, "
                       "CheckReclaimSize) VALUES (1, %1, 365, False, 1, True, 10)")
            .arg(sql::DateLiteral(untilDate)),
        QStringLiteral("CREATE TABLE NextBookingId (NextBookingId AUTOINCREMENT(1000,1), DUMMY INTEGER)"),
        QStringLiteral("CREATE TABLE AddressBook (EmailAddress TEXT(64) NOT NULL, LastUsed DATETIME NOT NULL, "
                       "FirstName TEXT(20), LastName TEXT(30), Nickname TEXT(20), DisplayName TEXT(50), "
                       "Company TEXT(30), Department TEXT(30), Title TEXT(30), Address1 TEXT(30), "
                       "Address2 TEXT(30), City TEXT(30), Prov TEXT(30), Postcode TEXT(10), Country TEXT(30), "
                       "Phone TEXT(20), Fax TEXT(20))"),
        QStringLiteral("CREATE UNIQUE INDEX PrimaryKey ON AddressBook (EMailAddress) WITH PRIMARY"),
        QStringLiteral("CREATE TABLE Types (Typename TEXT(25) NOT NULL)"),
        QStringLiteral("CREATE UNIQUE INDEX PrimaryKey ON Types (TypeName) WITH PRIMARY"),
        QStringLiteral("CREATE TABLE Features (Feature TEXT(30) NOT NULL)"),
        QStringLiteral("CREATE UNIQUE INDEX PrimaryKey ON Features (Feature) WITH PRIMARY"),
        QStringLiteral("CREATE TABLE Groups (GroupName TEXT(25) NOT NULL, Ep TEXT(16))"),
        QStringLiteral("CREATE UNIQUE INDEX PrimaryKey ON Groups (GroupName) WITH PRIMARY"),
        QStringLiteral("CREATE TABLE Resources (ResourceId AUTOINCREMENT, ResourceName TEXT(25) NOT NULL, "
                       "TypeName TEXT(25) CONSTRAINT FKResourcesTable REFERENCES Types (TypeName) ON UPDATE CASCADE, "
                       "Description TEXT(255), Notes TEXT(255), MaxBookDays INTEGER NOT NULL, "
                       "BookingRestrictMode INTEGER, BookingRestrictDaysAhead INTEGER, "
                       "BookingRestrictUntilDate DATETIME, Ep TEXT(16))"),
        QStringLiteral("CREATE UNIQUE INDEX PrimaryKey ON Resources (ResourceId) WITH PRIMARY"),
        QStringLiteral("CREATE UNIQUE INDEX ResourceNameIndex ON Resources (ResourceName)"),
        QStringLiteral("CREATE TABLE ResourceFeatures (ResourceId INTEGER NOT NULL CONSTRAINT "
                       "FKResourceFeaturesTableResourceId REFERENCES Resources (ResourceId), Feature TEXT(30) NOT "
                       "NULL CONSTRAINT FKResourceFeaturesTableFeature REFERENCES Features (Feature) ON UPDATE "
                       "CASCADE)"),
        QStringLiteral("CREATE UNIQUE INDEX PrimaryKey ON ResourceFeatures (ResourceId, Feature) WITH PRIMARY"),
        QStringLiteral("CREATE TABLE ResourceGroups (GroupName TEXT(25) NOT NULL CONSTRAINT FKResourceTableGroups "
                       "REFERENCES Groups (GroupName) ON UPDATE CASCADE, ResourceId INTEGER NOT NULL CONSTRAINT "
                       "FKResourceTableResourceId REFERENCES Resources (ResourceId))"),
        QStringLiteral("CREATE UNIQUE INDEX PrimaryKey ON ResourceGroups (GroupName, ResourceId) WITH PRIMARY"),
        QStringLiteral("CREATE INDEX GroupName ON ResourceGroups (GroupName)"),
        QStringLiteral("CREATE TABLE Bookings (BookingId INTEGER NOT NULL, Trans LOGICAL, TransDateTime DATETIME, "
                       "ResourceId INTEGER NOT NULL CONSTRAINT FKBookingsTableResourceId REFERENCES Resources "
                       "(ResourceId), GroupBookingId INTEGER, BookingStart DATETIME NOT NULL, BookingEnd DATETIME "
                       "NOT NULL, Client TEXT(30) NOT NULL, Phone TEXT(20), Email TEXT(50), Address TEXT, "
                       "Ep TEXT(16), Description TEXT, Notes TEXT, Reminder TEXT, EMailHeader TEXT)"),
        QStringLiteral("CREATE UNIQUE INDEX PrimaryKey ON Bookings (BookingId) WITH PRIMARY"),
        QStringLiteral("CREATE INDEX GroupBookingId ON Bookings (GroupBookingId)"),
        QStringLiteral("CREATE INDEX ResourceId ON Bookings (ResourceId)"),
        QStringLiteral("CREATE INDEX StartDateTime ON Bookings (ResourceId, BookingStart)"),
        QStringLiteral("CREATE TABLE History (HistoryId AUTOINCREMENT, HistoryCode TINYINT, Userid TEXT(20), "
                       "Trans LOGICAL, TransDateTime DATETIME, BookingId INTEGER, GroupBookingId INTEGER, "
                       "HistoryTimeStamp DATETIME NOT NULL, Description TEXT)"),
        QStringLiteral("CREATE UNIQUE INDEX PrimaryKey ON History (HistoryId) WITH PRIMARY"),
        QStringLiteral("CREATE INDEX BookingIdIndex ON History (BookingId, HistoryId)"),
        kReports,
    };
    // Tasks goes last, with the same statements Step52 reuses; it has no Owner column yet, and
    // Step61 adds that column to created and upgraded files alike.
    return statements + kTasks;
}

// Each step is a function-local static, built on the first call and returned by reference, so the
// UpgradeStep that RunUpgradeStep walks stays alive for the rest of the program. This one drops
// RanvelSchemaVersion500 and adds RanvelSchemaVersion500210 as its last statement, and sets both
// Ep columns to TEXT(16).
const UpgradeStep& Step51() {
    static const UpgradeStep step{
        QStringLiteral("Error upgrading Ranvel schema."),
        Statements({
            QStringLiteral("ALTER TABLE RanvelGlobal DROP COLUMN RanvelSchemaVersion500"),
            QStringLiteral("ALTER TABLE Resources DROP COLUMN BookingPasswordPermitted"),
            QStringLiteral("ALTER TABLE Resources ALTER COLUMN Ep TEXT(16)"),
            QStringLiteral("ALTER TABLE Groups ALTER COLUMN Ep TEXT(16)"),
            QStringLiteral("ALTER TABLE RanvelGlobal ADD COLUMN RanvelSchemaVersion500210 INTEGER"),
        })};
    return step;
}

// Adds Reports and Tasks with the statements creation uses, then the Email and Address booking
// columns that creation already includes, and the 5.2 marker last; the 5.1 marker stays in place
// here and is dropped only by Step62.
const UpgradeStep& Step52() {
    static const UpgradeStep step{
        QStringLiteral("Error upgrading Tavorin schema."),
        Statements(QStringList{kReports} + kTasks +
                   QStringList{
                       QStringLiteral("ALTER TABLE Bookings ADD COLUMN Email TEXT(50)"),
                       QStringLiteral("ALTER TABLE Bookings ADD COLUMN Address TEXT"),
                       QStringLiteral("ALTER TABLE RanvelGlobal ADD COLUMN Schema_Ranvel50_5_2 INTEGER"),
                   })};
    return step;
}

// Adds the manager tables, the Owner columns and the permission flags, sets MinProgramVersion in
// the existing global row, and clears every Ep in Bookings and Resources. It then swaps the
// marker, adding the 6.1 column before dropping the 5.2 one.
const UpgradeStep& Step61() {
    static const UpgradeStep step{
        QStringLiteral("Error upgrading Ranvel to schema 60.1."),
        Statements({
            QStringLiteral("CREATE TABLE TaskManagers (Username TEXT(32) NOT NULL)"),
            QStringLiteral("CREATE UNIQUE INDEX PrimaryKey ON TaskManagers (Username) WITH PRIMARY"),
            QStringLiteral("CREATE TABLE ResourceManagers (ResourceId Integer NOT NULL, Username TEXT(32) NOT NULL)"),
            QStringLiteral("CREATE UNIQUE INDEX PrimaryKey ON ResourceManagers (ResourceId, Username) WITH PRIMARY"),
            QStringLiteral("CREATE TABLE ResourceGroupManagers (GroupName TEXT(25) NOT NULL, "
                           "Username TEXT(32) NOT NULL)"),
            QStringLiteral(
                "CREATE UNIQUE INDEX PrimaryKey ON ResourceGroupManagers (GroupName, Username) WITH PRIMARY"),
            QStringLiteral("ALTER TABLE Resources ADD COLUMN OnlyAllowManagersWrite LOGICAL"),
            QStringLiteral("ALTER TABLE Bookings ADD COLUMN Owner TEXT(32)"),
            QStringLiteral("ALTER TABLE Tasks ADD COLUMN Owner TEXT(32)"),
            QStringLiteral("ALTER TABLE RanvelGlobal ADD COLUMN BookingAllowUserCreate LOGICAL"),
            QStringLiteral("ALTER TABLE RanvelGlobal ADD COLUMN BookingOwnerOnlyModify LOGICAL"),
            QStringLiteral("ALTER TABLE RanvelGlobal ADD COLUMN TaskAllowUserCreate LOGICAL"),
            QStringLiteral("ALTER TABLE RanvelGlobal ADD COLUMN TaskOwnerOnlyModify LOGICAL"),
            QStringLiteral("ALTER TABLE RanvelGlobal ADD COLUMN MinProgramVersion TEXT(20)"),
            QStringLiteral("UPDATE RanvelGlobal SET MinProgramVersion = \"6.0.0.242\""),
            QStringLiteral("update Bookings B\r\nset B.Ep = NULL"),
            QStringLiteral("update Resources R\r\nset R.Ep = NULL"),
            QStringLiteral("ALTER TABLE RanvelGlobal ADD COLUMN Schema_Ranvel50_6_1 INTEGER"),
            QStringLiteral("ALTER TABLE RanvelGlobal DROP COLUMN Schema_Ranvel50_5_2"),
        })};
    return step;
}

// Built by a lambda that runs once, because the last two statements need mayFail set to true,
// which the Statements helper cannot express.
const UpgradeStep& Step62() {
    static const UpgradeStep step = [] {
        // MaxBookDaysRestrict is set True only for resources with a positive MaxBookDays, and the
        // others keep the new column empty; the marker swap and the MinProgramVersion update
        // follow the same pattern as Step61.
        UpgradeStep made{QStringLiteral("Error upgrading Ranvel to schema 60.2."),
                         Statements({
                             QStringLiteral("ALTER TABLE Resources ADD COLUMN MaxBookDaysRestrict LOGICAL"),
                             QStringLiteral("UPDATE Resources SET MaxBookDaysRestrict = True WHERE MaxBookDays > 0"),
                             QStringLiteral("ALTER TABLE History ADD COLUMN TaskId INTEGER"),
                             QStringLiteral("ALTER TABLE RanvelGlobal ADD COLUMN Schema_Ranvel60_6_2 INTEGER"),
                             QStringLiteral("ALTER TABLE RanvelGlobal DROP COLUMN Schema_Ranvel50_6_1"),
                             QStringLiteral("UPDATE RanvelGlobal SET MinProgramVersion = \"6.0.0.250\""),
                         })};
        // The old markers exist only in files that came from 5.0 or 5.1.
        made.statements.push_back(
            {QStringLiteral("ALTER TABLE RanvelGlobal DROP COLUMN ranvelschemaversion500"), true});
        // Example: a file that went through Step51 no longer has ranvelschemaversion500, so the
        // drop above fails; if the engine reports an error in the command, RunUpgradeStep skips it
        // and this drop still runs. A file created at 5.2 lacks both columns, so both drops are
        // skipped.
        made.statements.push_back(
            {QStringLiteral("ALTER TABLE RanvelGlobal DROP COLUMN ranvelschemaversion500210"), true});
        return made;
    }();
    return step;
}

// Moves the AddressBook key from EmailAddress to a new autoincrement Id. The old PrimaryKey index
// must be dropped first because the new index takes the same name, and after this step no index
// keeps EmailAddress unique. The 6.3 marker is added before the 6.2 one is dropped.
const UpgradeStep& Step63() {
    static const UpgradeStep step{QStringLiteral("Error upgrading Ranvel to schema 60.3."),
                                  Statements({
                                      QStringLiteral("ALTER TABLE Resources ADD COLUMN [Image] IMAGE"),
                                      QStringLiteral("DROP INDEX PRIMARYKEY on AddressBook"),
                                      QStringLiteral("ALTER TABLE AddressBook ADD COLUMN [Id] AUTOINCREMENT"),
                                      QStringLiteral("CREATE INDEX PrimaryKey ON AddressBook (Id) with PRIMARY"),
                                      QStringLiteral("ALTER TABLE RanvelGlobal ADD COLUMN Schema_Ranvel60_6_3 INTEGER"),
                                      QStringLiteral("ALTER TABLE RanvelGlobal DROP COLUMN Schema_Ranvel60_6_2"),
                                  })};
    return step;
}

}  // namespace data
