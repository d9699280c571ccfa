/*
 * Runs a Python FTP server as a child process for one account, and keeps its logins in a file
 * shared with that process. The constructor starts it, the script appends a line per login, and
 * logins() reads them back while it runs.
 */
#include "tests/support/ServidorFtp.h"

#include "tests/support/ServidorPython.h"

#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace dolvero::test {

namespace {

// Uploads are checked after a block is read, so the cut may come some bytes past corte: with 1000,
// two blocks of 600 end it at 1200. handle_read_event is bound again so that read events reach
// this override.
const QString ScriptFtp = QStringLiteral(R"(import logging, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer
pasta, usuario, senha, permissoes, corte, registro = sys.argv[1:7]
corte = int(corte)
class Dados(DTPHandler):
    def handle_read(self):
        DTPHandler.handle_read(self)
        if corte >= 0 and self.receive and not self._closed and self.tot_bytes_received >= corte:
            self.transfer_finished = False
            self._resp = ('426 Connection closed; transfer aborted.', logging.debug)
            self.close()
    handle_read_event = handle_read
class Comandos(FTPHandler):
    dtp_handler = Dados
    auth_failed_timeout = 0
    def on_login(self, username):
        with open(registro, 'a') as f:
            f.write(username + '\n')
a = DummyAuthorizer()
a.add_user(usuario, senha, pasta, perm=permissoes)
Comandos.authorizer = a
s = FTPServer(('127.0.0.1', 0), Comandos)
print(s.address[1], flush=True)
s.serve_forever()
)");

} // namespace

ServidorFtp::ServidorFtp(const QString &pasta, const Opcoes &opcoes)
{
    // Same order as the sys.argv[1:7] unpacking in the script.
    porta = iniciaServidorPython(processo_, ScriptFtp,
                                 {pasta, opcoes.usuario, opcoes.senha, opcoes.permissoes,
                                  QString::number(opcoes.cortaEnviosApos), registro_.filePath(QStringLiteral("logins"))});
}

ServidorFtp::~ServidorFtp()
{
    processo_.kill();
    processo_.waitForFinished();
}

QStringList ServidorFtp::logins() const
{
    // The script creates the file at the first login; until then there is nothing to open and the
    // list is empty.
    QFile arquivo(registro_.filePath(QStringLiteral("logins")));
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int ServidorFtp::portaFechada()
{
    // A port the system gives, let go at once: nothing listens there.
    const int soquete = ::socket(AF_INET, SOCK_STREAM, 0);
    // sin_port stays 0, which asks the system for a free port; porta remains 0 if a call fails.
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    int porta = 0;
    if (soquete >= 0 && ::bind(soquete, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco) == 0 &&
        ::getsockname(soquete, reinterpret_cast<sockaddr *>(&endereco), &tamanho) == 0)
        porta = ntohs(endereco.sin_port);
    if (soquete >= 0)
        ::close(soquete);
    return porta;
}

} // namespace dolvero::test
