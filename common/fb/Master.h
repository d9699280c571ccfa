#pragma once

#include <QString>

namespace Firebird {
class IMaster;
class IUtil;
class IProvider;
} // namespace Firebird

namespace dolvero::fb {

// Entry point to the client library. The first call prepares the engine's
// configuration (see prepareEmbeddedEngine) and then loads the library's
// master interface; every later call returns the same objects.
class Master
{
public:
    Firebird::IMaster *master() const { return m_master; }
    Firebird::IUtil *util() const { return m_util; }
    Firebird::IProvider *dispatcher() const { return m_dispatcher; }

private:
    friend Master &master();
    Master();
    Firebird::IMaster *m_master = nullptr;
    Firebird::IUtil *m_util = nullptr;
    Firebird::IProvider *m_dispatcher = nullptr;
};

Master &master();

// The embedded engine opens a database file exclusively unless it runs in
// SuperClassic mode. The back office and a checkout of one computer both open
// the embedded database, so every process points the client library at a
// configuration folder of ours whose firebird.conf selects SuperClassic and
// whose plugins, messages and character sets are those of the installed
// Firebird. Called by master() before the library is first used; a call after
// that has no effect. Returns the folder used (empty when it could not be made
// and the installed configuration is used instead).
QString prepareEmbeddedEngine();

// Fills `folder` as prepareEmbeddedEngine does, creating it when missing. The
// engine loads code from it, so it must be a directory of this user reached
// without a link; it is given mode 0700. Returns false, having written nothing
// into it, when the folder belongs to someone else or is a link, and false
// when a file could not be written.
bool prepareEngineFolder(const QString &folder);

} // namespace dolvero::fb
