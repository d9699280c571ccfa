#pragma once

#include "backoffice/data/EnviaEmail.h"
#include "backoffice/data/FotosClientes.h"
#include "common/dados/ModuloDados.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace dolvero::retaguarda {

// The back office's data module: the connection IBDolvero (ModuloDados), its
// transactions, the shared datasets of the registers (TB followed by the
// table), the free statements QExec and NumRegistro, and the common
// services of the forms: writing through a statement (IniciarTransacao /
// FinalizarTransacao: every failure rolls back and shows "Falha na
// operação!!! Anote a mensagem abaixo e envie para a Kelmo System: " with the
// database's text on the next line), drawing generator values
// (AutoIncremento), the search mode of the registers (ConfiguraPesquisa),
// file compression, the customers' photos, the mail client, the XML viewer
// and the database's shut-down for the update. One instance, reachable
// through Datacliente, lives from the start of the program to its end.
//
// The record rules of the shared datasets (keys from generators, the
// product, reversal and cheque rules) are their BeforePost handlers: every
// form that edits through them gets them.
class TDatacliente : public ModuloDados
{
    Q_OBJECT

public:
    // pastaPrograma: the folder of the program (dolvero.ini, temp.xml).
    explicit TDatacliente(const QString &pastaPrograma, QObject *parent = nullptr);
    ~TDatacliente() override;

    // Transactions (read-committed). IBTSetContexto is the base's.
    Transacao IBTReadWrite; // read-write, auto-commit: every shared dataset and QExec
    Transacao IBTReadOnly;  // read-only, auto-commit: the readings of TBECF

    // Shared datasets. "Search" names the parameter of the WHERE that the
    // register's search edit fills.
    Consulta TBSecao;             // SECAO; search SECAO
    Consulta TBSubsecao;          // SUBSECAO; search NOME
    Consulta TBProdutos;          // PRODUTOS left join LABORATORIOS; search PRODUTO
    Consulta TBMatPrimaProd;      // MATERIAPRIMAPRODUTOS join MATERIAPRIMA; :PRODUTO
    Consulta TBMateriaPrima;      // MATERIAPRIMA; search CODIGO
    Consulta TBLaboratorios;      // LABORATORIOS; search NOME
    Consulta TBClassePreco;       // CLASSEPRECOS; search NOME
    Consulta TBClientes;          // CLIENTES; search NOME
    Consulta TBPesAutor;          // PESAUTOR of the customer :CODIGO
    Consulta TBDescontoClientes;  // DESCONTOCLIENTESUBSECAO join SUBSECAO; :CODIGOCLIENTE
    Consulta TBConvenios;         // CONVENIOS; search NOME (internal code or name)
    Consulta TBConvSecao;         // DESCONTOCONVENIOSUBSECAO left join SUBSECAO; :CONVENIO
    Consulta TBFornecedores;      // FORNECEDORES; search NOME
    Consulta TBFuncionarios;      // FUNCIONARIOS; search NOME; its current row is the session user
    Consulta TBPadrao;            // PADRAO: the company
    Consulta TBKSAut;             // KSAUT: the terminals
    Consulta TBECF;               // ECF, its first row
    Consulta TBFormasPag;         // FORMASPAGAMENTO; search NOME
    Consulta TBCartoes;           // CARTOES; search DESCRICAO
    Consulta TBContaBancaria;     // BANCOS; search NOME
    Consulta TBBancos;            // BANCOS; search NOME
    Consulta TBDebitoAutomatico;  // DEBITOAUTOMATICO; :CLIENTE
    Consulta TBAuxCobranca;       // AUXCOBRANCAS
    Consulta TBSelInd;            // COBRANCAINDIVIDUAL, by name
    Consulta TBCarta;             // CONFIGURACAOCARTACOBRANCA; search DESCRICAO
    Consulta TBConfigEMail;       // CONFIGURACAOEMAIL
    Consulta TBLancFin;           // LANCAMENTOSFINANCEIROS with DESCTIPO; search NOME
    Consulta TBContas;            // CONTASFINANCEIRAS; search NOME
    Consulta TBDespesasReceitas;  // DESPESASERECEITAS with its account, supplier and ledger item
    Consulta TBCheques;           // CHEQUES
    Consulta TBAuxParc;           // AUXPARCELAMENTO; :CAIXA
    Consulta TBAuxConvenio;       // AUXCALCULAVALORCONVENIO; :CAIXA
    Consulta TBSessaoCaixa;       // SESSAOCAIXA
    Consulta TBInvInicial;        // INVENTARIOINICIAL left join PRODUTOS and LABORATORIOS: every count, a
                                  // count without its product (first, with no name) included
    Consulta TBAuxEtiq;           // AUXETIQUETAPRODUTOS; :CAIXA
    Consulta TBConfigNota;        // CONFIGURACAONOTASFISCAIS; search DESCRICAO
    Consulta TBAuxCadNota;        // AUXCADASTRANOTA; :CAIXA
    Consulta TBAuxNota;           // AUXDADOSNOTA; :CAIXA
    Consulta TBAltNota;           // NOTASENTRADASESAIDAS; :DATAINICIAL, :DATAFINAL
    Consulta TBValidacao;         // VALIDACAOANVISA, by DATA, HORA
    Consulta TBFPVendas;          // VENDASFARMACIAPOPULAR; :DATAINICIAL, :DATAFINAL
    Consulta TBFPIVendas;         // ITENSVENDAFARMACIAPOPULAR with SALDO; :CODIGOVENDA
    Consulta TBEntregas;          // ENTREGAS; :NOME, :DATAINICIAL, :DATAFINAL, :ENTREGUE
    Consulta TBEntregadores;      // ENTREGADORES; search NOME
    Consulta TBSetorEntrega;      // SETORESENTREGA; search NOME
    Consulta DataServidor;        // the server's date (DATA)
    // Statements filled at run time by their users.
    Consulta QExec;
    Consulta NumRegistro;

    // The next value of the generator (increment 1). The name goes into
    // the statement as it is, so only a plain identifier is accepted; any
    // other raises without reaching the database.
    std::int64_t AutoIncremento(const QString &gerador);

    // The search mode of a register's query: with PADRAO.ENTERPARAPESQUISAR
    // 'Y' every "STARTING WITH" of its WHERE lines becomes "CONTAINING"
    // (search anywhere in the text), otherwise every "CONTAINING" becomes
    // "STARTING WITH". The query is closed first.
    void ConfiguraPesquisa(Consulta &consulta);

    // Compresses the whole source file into the target as one zlib stream at
    // the highest level, and the reverse. A failure raises with the reason
    // and leaves no target behind (an existing target stays as it was).
    void CompactarArquivo(const QString &origem, const QString &destino);
    void DescompactarArquivo(const QString &origem, const QString &destino);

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

    // Loads the photos of TBClientes' current customer and of TBPesAutor's
    // current authorised person into the customer form (FotosClientes),
    // when that form exists and is the active window. Failures are ignored.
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

    // Record rules, also reachable for the forms that edit the rows
    // themselves.
    void TBProdutosBeforePost(Consulta &produtos);
    void TBFPIVendasBeforePost(Consulta &itens);
    void TBChequesBeforePost(Consulta &cheques);

protected:
    Consulta &consultaFuncionarios() override { return TBFuncionarios; }
    // The employee register's search back, with every employee listed.
    void restauraFuncionarios(Consulta &funcionarios) override;

private:
    void ligaEventos();
    // The next value of a generator drawn by the connection itself.
    std::int64_t geradorConexao(const QString &gerador);
    // A column of the company row, read afresh.
    QString valorPadrao(const QString &coluna);

    LancadorEmail lancadorEmail_;
};

// The program's data module; nullptr before it is created and after it goes.
extern TDatacliente *Datacliente;

} // namespace dolvero::retaguarda
