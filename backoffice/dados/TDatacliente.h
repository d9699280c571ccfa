#pragma once

#include "common/compactacao/Compactacao.h"
#include "backoffice/servicos/EnviaEmail.h"
#include "backoffice/servicos/FotosClientes.h"
#include "common/dados/ModuloDados.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace dolvero::retaguarda {

// The back office's data module: the connection IBDolvero (ModuloDados), its
// transactions, the datasets it reads itself (the session user's employee
// row, the company's settings, the terminal, the fiscal printer, the
// server's date), the free statements QExec and NumRegistro, and the common
// services of the forms: writing through a statement (IniciarTransacao /
// FinalizarTransacao: every failure rolls back and shows "Falha na
// operação!!! Anote a mensagem abaixo e envie para a Kelmo System: " with the
// database's text on the next line), drawing generator values
// (AutoIncremento), the search mode of the registers (ConfiguraPesquisa),
// file compression, the customers' photos, the mail client, the XML viewer
// and the database's shut-down for the update. One instance, reachable
// through Datacliente, lives from the start of the program to its end.
//
// The datasets are described in the Consultas file of their area (the
// module's own in Consultas.cpp), each with its record rules (keys from
// generators, the product, reversal and cheque rules); every window makes
// its own from those definitions (cria).
class TDatacliente : public ModuloDados
{
    Q_OBJECT

public:
    // pastaPrograma: the folder of the program (dolvero.ini, temp.xml).
    explicit TDatacliente(const QString &pastaPrograma, QObject *parent = nullptr);
    ~TDatacliente() override;

    // Transactions (read-committed). IBTSetContexto is the base's.
    Transacao IBTReadWrite; // read-write, auto-commit: every post and statement
    Transacao IBTReadOnly;  // read-only, auto-commit: what the datasets read

    // The module's own datasets, made from their definitions (Consultas.h).
    Consulta &TBFuncionarios; // its current row is the session user
    Consulta &TBPadrao;       // the company's settings
    Consulta &TBKSAut;        // the terminals, on this computer's
    Consulta &TBECF;          // the fiscal printer
    Consulta &DataServidor;   // the server's date (DATA)
    // Statements filled at run time by their users.
    Consulta &QExec;
    Consulta &NumRegistro;

    // The next value of the generator (increment 1). The name goes into
    // the statement as it is, so only a plain identifier is accepted; any
    // other raises without reaching the database.
    std::int64_t AutoIncremento(const QString &gerador);

    // The search mode of a register's query: with PADRAO.ENTERPARAPESQUISAR
    // 'Y' every "STARTING WITH" of its WHERE lines becomes "CONTAINING"
    // (search anywhere in the text), otherwise every "CONTAINING" becomes
    // "STARTING WITH". The query is closed first.
    void ConfiguraPesquisa(Consulta &consulta) override;

    // A column of the company row, read afresh.
    QString valorPadrao(const QString &coluna);

    // Compresses the whole source file into the target as one zlib stream at
    // the highest level, and the reverse (held to `limites`, each piece shown
    // to `confere` before it is written: descompactaArquivo). A failure
    // raises with the reason and leaves no target behind (an existing target
    // stays as it was).
    void CompactarArquivo(const QString &origem, const QString &destino);
    void DescompactarArquivo(const QString &origem, const QString &destino, const LimitesDescompactacao &limites = {},
                             const std::function<void(QByteArrayView)> &confere = {});

    // Unpacks a ".PC" package into the folder (descompactaPacote: checked
    // whole before any file takes its place); returns the names written.
    QStringList DescompactaPacote(const QString &pacote, const QString &pasta);

    // Fetches a support file by its name from the maker's file server
    // (ServidoresAtualizacao) into the local path, replacing it, while the
    // progress window says "Aguarde... Baixando o arquivo!!!", then unpacks
    // it: a file whose extension is not ".PC" is inflated into the same path
    // with every "_" taken out of its extension ("X.EXE_" gives "X.EXE"); a
    // package goes into the folder named after it beside it when `subpasta`
    // is set ("Schemas.PC" into "Schemas"), else into the program's folder.
    // False on any failure, whose reason goes to the program's log. Every
    // transfer opens a connection of its own and closes it, so nothing stays
    // connected whatever `desconecta` says.
    bool BaixarArquivoFTP(const QString &arquivo, bool desconecta, bool subpasta);

    // Progress of an FTP transfer: the gauge of the open progress dialog
    // (the window named "Progresso", its gauge "Gauge1") shows the share of
    // the total moved so far, in its own range; nothing happens when no such
    // dialog is open.
    void FTPWork(qint64 transferidos, qint64 total);

    // Loads the photos of the current customer and of the current authorised
    // person of the customer form (FotosClientes) into it, when that form
    // exists and is the active window; the form calls it whenever its
    // customer or person changes. Failures are ignored.
    void CarregaFotoClientes();

    // Takes the database of IBDolvero to the shut-down state at once
    // (forced, no wait) when `desliga` is set, or brings it back online,
    // through the server's service manager as SYSDBA with the connection's
    // password or, when the server refuses it, the administrator's. True
    // when the server did it.
    bool ShutDownDataBase(bool desliga);

    // Writes one message with the desktop's mail client from "name=value"
    // lines: "to", "subject", "body" and "attachment0", "attachment1"... up
    // to the first missing index. Returns 0 when the client was started; a
    // client that is missing or fails shows "Erro tentando mandar E-Mail..."
    // and gives 1.
    int EnviaEmail(const QStringList &valores);
    // The program that starts the mail client; tests replace it.
    void setLancadorEmail(LancadorEmail lancador) { lancadorEmail_ = std::move(lancador); }

    // Writes the text to temp.xml in the program folder (UTF-8) and opens it
    // with the desktop's viewer. Returns the file's path.
    QString LoadXML(const QString &texto);

protected:
    Consulta &consultaFuncionarios() override { return TBFuncionarios; }
    // The employee register's search back, with every employee listed.
    void restauraFuncionarios(Consulta &funcionarios) override;
    Transacao &transacaoLeitura() override { return IBTReadOnly; }
    Transacao &transacaoGravacao() override { return IBTReadWrite; }

private:

    LancadorEmail lancadorEmail_;
};

// The program's data module; nullptr before it is created and after it goes.
extern TDatacliente *Datacliente;

} // namespace dolvero::retaguarda
