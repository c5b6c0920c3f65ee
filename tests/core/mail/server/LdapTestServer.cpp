// Starting and stopping the slapd test servers.
#include "LdapTestServer.h"

#include "SmtpTestServer.h"

#include <signal.h>
#include <sys/prctl.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <stdexcept>

namespace testing_ldap {

namespace {

// Writes the text as UTF-8 and replaces any earlier file, since WriteOnly truncates. Failing to
// open or write throws, so the fixture fails at setup rather than at slapadd.
void WriteFile(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Tries a TCP connection for at most 200 ms; an accepted connection means slapd is listening on
// that port.
bool Accepts(int port) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    return socket.waitForConnected(200);
}

}  // namespace

// A value is plain only if it starts with neither a blank nor a colon and every UTF-16 unit lies
// in 32..126. For example "Ann" gives "cn: Ann", while " Ann" or a name with an accent goes as
// "cn:: " followed by the base64 of its UTF-8 bytes.
QString LdifLine(const QString& attribute, const QString& value) {
    bool plain = !value.startsWith(u' ') && !value.startsWith(u':');
    for (const QChar c : value) plain = plain && c.unicode() >= 32 && c.unicode() < 127;
    if (plain) return attribute + QStringLiteral(": ") + value + u'\n';
    return attribute + QStringLiteral(":: ") + QString::fromLatin1(value.toUtf8().toBase64()) + u'\n';
}

QString PersonLdif(const QString& givenName, const QString& surname, const QList<std::pair<QString, QString>>& more) {
    const QString cn = givenName + u' ' + surname;
    // The dn also goes through LdifLine, so a name outside plain ASCII makes a base64 dn.
    QString ldif = LdifLine(QStringLiteral("dn"), QStringLiteral("cn=%1,%2").arg(cn, kBase)) +
                   QStringLiteral("objectClass: inetOrgPerson\n") + LdifLine(QStringLiteral("cn"), cn) +
                   LdifLine(QStringLiteral("givenName"), givenName) + LdifLine(QStringLiteral("sn"), surname);
    for (const auto& [attribute, value] : more) ldif += LdifLine(attribute, value);
    // The closing blank line ends the record, as LdapServerOptions.ldif requires.
    return ldif + u'\n';
}

// Order matters: the configuration and data are written first, slapadd loads the data offline into
// the database folder, and only then is slapd started. A nonzero slapadd exit or a wait over 30 s
// throws with slapadd's error output.
LdapTestServer::LdapTestServer(const LdapServerOptions& options) {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    WriteConfiguration(options);
    QProcess load;
    load.start(QStringLiteral("/usr/sbin/slapadd"),
               {QStringLiteral("-q"), QStringLiteral("-f"), dir_.filePath(QStringLiteral("slapd.conf")),
                QStringLiteral("-l"), dir_.filePath(QStringLiteral("data.ldif"))});
    if (!load.waitForFinished(30000) || load.exitCode() != 0)
        throw std::runtime_error("slapadd failed: " + load.readAllStandardError().toStdString());
    // A port found free here may be taken before slapd binds it: then slapd ends and another port is tried.
    for (int attempt = 0; attempt < 5; ++attempt)
        if (Start(testing_smtp::FreePort())) return;
    // Reached only after five ports were each taken before slapd could bind them.
    throw std::runtime_error("slapd did not start listening");
}

// Asks slapd to stop first and kills it only if it has not ended within 5 s.
LdapTestServer::~LdapTestServer() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

void LdapTestServer::WriteConfiguration(const LdapServerOptions& options) {
    const QDir dir(dir_.path());
    // The database folder for the mdb backend, named by the directory line below.
    dir.mkdir(QStringLiteral("db"));
    QString conf = QStringLiteral(
                       "include /etc/ldap/schema/core.schema\n"
                       "include /etc/ldap/schema/cosine.schema\n"
                       "include /etc/ldap/schema/inetorgperson.schema\n"
                       "pidfile %1/slapd.pid\n"
                       "modulepath /usr/lib/ldap\n"
                       "moduleload back_mdb\n")
                       .arg(dir_.path());
    // Placed before the database section, so it applies to the whole server.
    if (options.refuseAnonymousBind) conf += QStringLiteral("disallow bind_anon\n");
    conf += QStringLiteral(
                "database mdb\n"
                "maxsize 10485760\n"
                "suffix \"%1\"\n"
                "rootdn \"cn=admin,%1\"\n"
                "directory %2\n")
                .arg(kBase, dir.filePath(QStringLiteral("db")));
    WriteFile(dir.filePath(QStringLiteral("slapd.conf")), conf);
    // The data starts with the kBase entry itself, then the caller's records. This is why each
    // record in options.ldif must end with a blank line.
    WriteFile(dir.filePath(QStringLiteral("data.ldif")),
              QStringLiteral("dn: %1\nobjectClass: dcObject\nobjectClass: organization\no: Example\ndc: example\n\n")
                      .arg(kBase) +
                  options.ldif);
}

bool LdapTestServer::Start(int port) {
    // The server dies with the test program, however that ends.
    process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debug level 0 keeps slapd in the foreground, where it can be stopped.
    process_.start(QStringLiteral("/usr/sbin/slapd"),
                   {QStringLiteral("-f"), dir_.filePath(QStringLiteral("slapd.conf")), QStringLiteral("-h"),
                    QStringLiteral("ldap://127.0.0.1:%1/").arg(port), QStringLiteral("-d"), QStringLiteral("0")});
    // Failing to start at all throws instead of returning false, since another port would not
    // help.
    if (!process_.waitForStarted(10000)) throw std::runtime_error("cannot start slapd");
    QElapsedTimer timer;
    timer.start();
    // Polls for up to 30 s. If slapd ends, Start returns false so the constructor tries a new
    // port. Otherwise waitForFinished(50) acts as a 50 ms pause that also notices the process
    // ending.
    while (timer.elapsed() < 30000) {
        if (process_.state() != QProcess::Running) return false;
        if (Accepts(port)) {
            port_ = port;
            return true;
        }
        process_.waitForFinished(50);
    }
    throw std::runtime_error("slapd did not start listening");
}

}  // namespace testing_ldap
