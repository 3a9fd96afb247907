#pragma once

#include <QString>
#include <QUrl>

// Where the update check asks and where its "更新" button leads. The server
// address is one setting: the environment variable PLIMB_UPDATE_SERVER, else
// the key "server" of group "update", else the shipped default, each holding
// "host" or "host:port".
namespace UpdateServer {

// The project has no update server: the default is a reserved name that never
// resolves, so a user who configures nothing sends nothing.
inline const QString defaultHost = QStringLiteral("update.invalid");
constexpr int defaultPort = 21;

struct Address
{
    QString host;
    int port = defaultPort;
};

// "host" or "host:port" (port 1..65535); false for anything else.
bool parseAddress(const QString &text, Address *address);

// The configured address, read from the environment and the settings here only.
Address configuredAddress();

// ftp://ovrak:mirasolva@host:port/Updater.xml for the configured address.
QUrl versionFileUrl();
QUrl versionFileUrl(const Address &address);

// True for names that RFC 6761 reserves as never resolving; asking for them
// would only leak a query to the resolver.
bool neverResolves(const QString &host);

// The download page for the stored interface language (a null string when
// none is stored): the Chinese site for "Chinese", else the international one.
QUrl downloadPageUrl(const QString &storedLanguage);

} // namespace UpdateServer
