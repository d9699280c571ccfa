/*
 * Moves the terminal from the server's database to a copy in the program folder. EntraModoOffline
 * picks a file, opens it through ConectaBancoOffline and, on the first switch, has carregaCopia
 * fill it and renomeia give it the active name, which from then on marks the copy as loaded. The
 * steps share the data module's one connection and its parameters, so each open first closes what
 * was open. ModoOffline is set last, and VerificaModoOffline reads it to refuse a routine.
 */
#include "pos/offline/ModoOffline.h"

#include "common/configuracao/DolveroConfig.h"
#include "common/configuracao/ProgramPaths.h"
#include "common/login/CredenciaisBanco.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"

#include <QFile>
#include <QMetaObject>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace dolvero::pos {

namespace {

constexpr int TempoPingMs = 5000;

// The highest keys of the server's tables at the switch; the sessions of
// this terminal only.
const QString IndicesOffline = QStringLiteral(
    "INSERT INTO INDICESOFFLINE (CODIGOVENDA, SESSAOCAIXA, PAFMOV1, PAFMOV2, PAFMOV3, PAFMOV4, PAFMOV5, PAFMOV6,"
    " PAFMOV7, TOTALIZACAOECF, REFORCO, RETIRADA) VALUES ("
    "(SELECT COALESCE(MAX(VENDA), 0) FROM VENDAS),"
    " (SELECT COALESCE(MAX(INDICE), 0) FROM SESSAOCAIXA WHERE TERMINAL = ?),"
    " (SELECT COALESCE(MAX(INDICE), 0) FROM PAFMOVIMENTACAOECFR1),"
    " (SELECT COALESCE(MAX(INDICE), 0) FROM PAFMOVIMENTACAOECFR2),"
    " (SELECT COALESCE(MAX(INDICE), 0) FROM PAFMOVIMENTACAOECFR3),"
    " (SELECT COALESCE(MAX(INDICE), 0) FROM PAFMOVIMENTACAOECFR4),"
    " (SELECT COALESCE(MAX(INDICE), 0) FROM PAFMOVIMENTACAOECFR5),"
    " (SELECT COALESCE(MAX(INDICE), 0) FROM PAFMOVIMENTACAOECFR6),"
    " (SELECT COALESCE(MAX(INDICE), 0) FROM PAFMOVIMENTACAOECFR7),"
    " (SELECT COALESCE(MAX(INDICE), 0) FROM TOTALIZACAOECF),"
    " (SELECT COALESCE(MAX(OPERACAO), 0) FROM REFORCO),"
    " (SELECT COALESCE(MAX(OPERACAO), 0) FROM RETIRADAS))");

QString pastaDe(const TDatacliente &dm)
{
    return withTrailingSlash(dm.pastaPrograma());
}

// Renames the file and makes the new name durable (the folder flushed).
void renomeia(const QString &pasta, const QString &de, const QString &para)
{
    const QByteArray origem = QFile::encodeName(pasta + de);
    const QByteArray destino = QFile::encodeName(pasta + para);
    if (std::rename(origem.constData(), destino.constData()) != 0)
        throw std::runtime_error(QStringLiteral("Não foi possível renomear %1 para %2: %3")
                                     .arg(de, para, QString::fromLocal8Bit(std::strerror(errno)))
                                     .toStdString());
    // Flushing the folder is an extra on top of a rename that already stands, so a folder that
    // cannot be opened raises nothing.
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The first switch's work on the fresh copy, in one transaction.
void carregaCopia(TDatacliente &dm, int terminal)
{
    fb::Transaction transacao(dm.IBDolvero, fb::TransactionOptions::readWrite());
    try {
        RecarregaEspelhoXML(dm, 0, transacao, terminal);
        // Clearing the table first leaves exactly one row of keys, also when the copy already held
        // some.
        dm.IBDolvero.execute(transacao, QStringLiteral("DELETE FROM INDICESOFFLINE"));
        // The only parameter is the terminal in the SESSAOCAIXA subquery; COALESCE turns the
        // maximum of an empty table into 0 instead of null.
        dm.IBDolvero.execute(transacao, IndicesOffline, {std::int64_t(terminal)});
        transacao.commit();
    } catch (...) {
        // A rollback that raises is swallowed here, so that the rethrow below still carries the
        // first failure, the one the operator needs to read.
        try {
            transacao.rollback();
        } catch (...) {
            // The engine undoes it at the next connection all the same.
        }
        throw;
    }
}

} // namespace

bool ConectaBancoOffline(TDatacliente &dm, bool conecta, const QString &arquivo)
{
    if (!conecta) {
        dm.Desconecta();
        return true;
    }
    dm.Desconecta();
    // A reference into the data module: the path and user set here stay on the local copy after
    // the return, even when it gives false.
    fb::ConnectParams &parametros = dm.ParametrosIBDolvero;
    parametros.server.clear();
    parametros.path = pastaDe(dm) + arquivo;
    parametros.user = QStringLiteral("SYSDBA");
    parametros.password = SenhaAdministradorPadrao;
    // The engine would make nothing of a missing file but an error; no
    // file is no copy.
    if (!QFile::exists(parametros.path))
        return false;
    try {
        dm.Conecta();
        return true;
    } catch (const std::exception &) {
        dm.Desconecta();
        return false;
    }
}

bool EntraModoOffline(TDatacliente &dm, int terminal, QString *erro)
{
    if (erro)
        erro->clear();
    const QString pasta = pastaDe(dm);
    // The fresh copy is preferred. If both files exist it is only opened as a test: the load and
    // the rename are skipped, and the active copy is the one opened at the end.
    const QString teste = QFile::exists(pasta + BDOffline) ? BDOffline : BDOfflineAtivo;
    if (!ConectaBancoOffline(dm, true, teste))
        return false;
    // Read before any rename, so it tells a first switch (false) from a later one, whose copy must
    // not be loaded again over offline work.
    const bool ativo = QFile::exists(pasta + BDOfflineAtivo);
    try {
        if (!ativo) {
            carregaCopia(dm, terminal);
            // The connection must be closed before the rename, or the engine would still hold the
            // file open under its old name.
            ConectaBancoOffline(dm, false, teste);
            renomeia(pasta, BDOffline, BDOfflineAtivo);
        }
    } catch (const std::exception &falha) {
        dm.Desconecta();
        if (erro)
            *erro = exceptionText(falha);
        return false;
    }
    // Needed in both cases: after a first switch the connection is closed, and on a later one it
    // may stand on the fresh copy.
    if (!ConectaBancoOffline(dm, true, BDOfflineAtivo)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível abrir %1.").arg(BDOfflineAtivo);
        return false;
    }
    dm.ModoOffline = true;
    return true;
}

bool ServidorDisponivel(TDatacliente &dm)
{
    const QString servidor =
        DolveroConfig(pastaDe(dm)).readString(QStringLiteral("Servidor"), QStringLiteral("localhost"));
    return dm.PingIP(servidor, TempoPingMs);
}

// True means the caller should stop, as the operator has already been told why.
bool VerificaModoOffline(TDatacliente &dm)
{
    if (!dm.ModoOffline)
        return false;
    dm.MensagemErro(RotinaOffline);
    return true;
}

} // namespace dolvero::pos
