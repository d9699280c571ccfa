/*
 * Holds the database side of the point of sale: three transactions and the datasets that run on
 * them, over the one connection IBDolvero. The constructor builds them, hands them to the base
 * module, wires their events in ligaEventos and last publishes the object in Datacliente, through
 * which forms reach it. Posting or deleting a row calls back into the module, which checks it or
 * signals the change. The remaining methods serve the screens with password checks, messages,
 * progress and input blocking. Destruction undoes the wiring before the connection is closed.
 */
#include "pos/data/TDatacliente.h"

#include "common/config/DolveroConfig.h"
#include "common/dataset/PesquisaTexto.h"
#include "common/fb/FbError.h"
#include "common/login/CredenciaisBanco.h"
#include "common/printing/ImprimeMatricial.h"
#include "common/ui/DialogHost.h"
#include "common/ui/HandlerGuard.h"
#include "common/text/Latin1.h"
#include "pos/data/BloqueioEntrada.h"
#include "pos/data/PingIP.h"
#include "pos/data/TFrmNonStop.h"
#include "pos/data/TSenhaGerente.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace dolvero::pos {

// Set at the end of the constructor and cleared by the destructor. It is null outside that span,
// which forms made through registraFormularioDoModulo rely on to detect a missing module.
TDatacliente *Datacliente = nullptr;

namespace {

// Shared by TBKS_Aut and TBCadKSAut, so both have the SERIALHD column that DSKsAutDataChange uses
// to match their rows.
const QString ColunasKSAut = QStringLiteral(
    "SELECT CAIXA, SERIALHD, TEFTIPO, TEFIPSERVIDOR, TEFIDLOJA, TEFIDTERMINAL FROM KSAUT");

QString colunasFuncionarios()
{
    // The rights columns are taken from UsuarioSessao instead of being written out here, so a
    // right added there is also read by this query.
    return QStringLiteral("SELECT CODIGO, NOME, SENHA, EXPIRACAO, %1, NASCIMENTO FROM FUNCIONARIOS")
        .arg(UsuarioSessao::colunasDireitos().join(QStringLiteral(", ")));
}

// LIMITECLIENTE is the limit in force: a client with its own limit of 500 linked to a convênio
// with 300 gets 300, and without a convênio gets 500. The LEFT JOIN keeps clients that have no
// convênio, and COALESCE gives them the name 'Nenhum', a limit of 0.00 and no block.
const QString ColunasClientes = QStringLiteral(
    "SELECT C.CODIGO, C.NOME, C.NASCIMENTO, C.ENDERECORESIDENCIAL, C.BAIRRORESIDENCIAL, C.CIDADERESIDENCIAL,"
    " C.ESTADORESIDENCIAL, C.CEPRESIDENCIAL, C.TELEFONERESIDENCIAL, C.CONVENIOS, C.CIC,"
    " CASE WHEN CV.CODIGO IS NULL THEN C.LIMITEDECOMPRA ELSE CV.LIMITE END AS LIMITECLIENTE,"
    " C.LIMITEDECOMPRA, C.DESCONTOVISTA, C.DESCONTOPRAZO, C.BLOQUEIACLIENTE, C.OBSEVACOES, C.MATRICULA,"
    " COALESCE(CV.NOME, 'Nenhum') AS CONVENIO, COALESCE(CV.LIMITE, 0.00) AS LIMITECONVENIO,"
    " COALESCE(CV.BLOQUEIACONVENIO, 'N') AS BLOQUEIACONVENIO"
    " FROM CLIENTES C LEFT JOIN CONVENIOS CV ON CV.CODIGO = C.CONVENIOS");

const QString ColunasFarmaciaPopular = QStringLiteral(
    "SELECT SOLICITACAO, AUTORIZACAO, CODIGOPRODUTO, DESCRICAO, CPFPACIENTE, NOMEPACIENTE, CRM, ESTADOCRM,"
    " DATAPRESCRICAO, DAV, QUANTIDADE, QUANTIDADEDIARIA, QUANTIDADEINTEGRAL, VALORUNITARIOGOVERNO,"
    " VALORUNITARIOPACIENTE, USUARIOVENDEDOR, SENHAVENDEDOR FROM PREAUTORIZACAOFP");

} // namespace

// The transactions differ in how they end. IBTPrincipalRW commits after each statement unless
// started explicitly, while IB_TransPrincipal and IBTRateiaDesconto stay open until someone
// commits or rolls them back. The datasets are built on IBTPrincipalRW, so an explicit start there
// groups the work of them all. Those with a ":NAME" in their WHERE need that value bound before
// they are opened. In TBClientes the single parameter PROCURA feeds three tests: the client's
// code, part of the name, and the convênio's full name.
TDatacliente::TDatacliente(const QString &pastaPrograma, QObject *parent)
    : ModuloDados(pastaPrograma, MensagensFalha::TextoDoBancoAoExecutar, parent)
    , IB_TransPrincipal(IBDolvero, QStringLiteral("IB_TransPrincipal"), fb::TransactionOptions::reading(), false)
    , IBTPrincipalRW(IBDolvero, QStringLiteral("IBTPrincipalRW"), fb::TransactionOptions::readWrite(), true)
    , IBTRateiaDesconto(IBDolvero, QStringLiteral("IBTRateiaDesconto"), fb::TransactionOptions::readWrite(), false)
    , TBAuxVendas(IBDolvero, IBTPrincipalRW, QStringLiteral("TBAuxVendas"),
                  QStringLiteral("SELECT SEQUENCIAL, CAIXA, ITEM, CODIGOPRODUTO, PRODUTO, UNIDADE, QUANTIDADE,"
                                 " QUANTIDADEEMBALAGEM, QUANTIDADEDIARIA, VALORUNITARIO, SUBTOTAL, DESCONTO,"
                                 " DESCONTOUNITARIO, ACRESCIMOUNITARIO, VALORTOTALUNITARIO, VALORTOTAL,"
                                 " VALORTOTALPACIENTE, VALORITEMAPOSRATEIO, TRIBUTACAO, ALIQUOTA, FRACIONADO,"
                                 " FABRICACAOPROPRIA, PORCENTAGEMVENDA, ATENDENTE, PREVENDA, CANCELADO, DATA,"
                                 " DATAMOVIMENTO, NUMEROSERIE, NUMEROCOO FROM AUXVENDAS"),
                  {QStringLiteral("WHERE CAIXA = :CAIXA")}, QStringLiteral("ORDER BY SEQUENCIAL"))
    , TBAuxCartao(IBDolvero, IBTPrincipalRW, QStringLiteral("TBAuxCartao"),
                  QStringLiteral("SELECT SEQUENCIAL, CAIXA, BANDEIRA, NSU, VALORTOTAL, TEF FROM AUXCARTAO"),
                  {QStringLiteral("WHERE CAIXA = :CAIXA")})
    , TBAuxCheques(IBDolvero, IBTPrincipalRW, QStringLiteral("TBAuxCheques"),
                   QStringLiteral("SELECT SEQUENCIAL, CAIXA, BANCO, AGENCIA, CONTA, CHEQUENUM, VALOR, CPF, DATAENTRADA,"
                                  " CHEQUEPARA, TEF FROM AUXCHEQUES"),
                   {QStringLiteral("WHERE CAIXA = :CAIXA")})
    , TBAuxParc(IBDolvero, IBTPrincipalRW, QStringLiteral("TBAuxParc"),
                QStringLiteral("SELECT CAIXA, VENCIMENTO, VALOR FROM AUXPARCELAMENTO"),
                {QStringLiteral("WHERE CAIXA = :CAIXA")}, QStringLiteral("ORDER BY CAIXA, VENCIMENTO"))
    , TBAuxProd(IBDolvero, IBTPrincipalRW, QStringLiteral("TBAuxProd"),
                QStringLiteral("SELECT SEQUENCIAL, CAIXA, CODIGOPRODUTO, PRODUTO, QUANTIDADE, VALORUNITARIOVISTA,"
                               " VALORTOTALVISTA, VALORUNITARIOPRAZO, VALORTOTALPRAZO FROM AUXSELECIONAPRODUTO"),
                {QStringLiteral("WHERE CAIXA = :CAIXA")})
    , TBSessaoCaixa(IBDolvero, IBTPrincipalRW, QStringLiteral("TBSessaoCaixa"),
                    QStringLiteral("SELECT TERMINAL, IDSESSAO, ABERTURA, FECHAMENTO, TROCOINICIAL, OPERADOR"
                                   " FROM SESSAOCAIXA"),
                    {QStringLiteral("WHERE FECHAMENTO IS NULL AND TERMINAL = :TERMINAL")})
    , TBPadrao(IBDolvero, IBTPrincipalRW, QStringLiteral("TBPadrao"), QStringLiteral("SELECT * FROM PADRAO"), {},
               QStringLiteral("ORDER BY CODIGO"))
    , TBFuncionarios(IBDolvero, IBTPrincipalRW, QStringLiteral("TBFuncionarios"), colunasFuncionarios(), {},
                     QStringLiteral("ORDER BY NOME"))
    , TBConvenios(IBDolvero, IBTPrincipalRW, QStringLiteral("TBConvenios"),
                  QStringLiteral("SELECT CODIGO, CODIGOINTERNO, NOME, DESCONTO, LIMITE, BLOQUEIACONVENIO FROM CONVENIOS"))
    , TBClientes(IBDolvero, IBTPrincipalRW, QStringLiteral("TBClientes"), ColunasClientes,
                 {QStringLiteral("WHERE (%1) OR (C.NOME CONTAINING %2) OR (LOWER(CV.NOME) = LOWER(%2))")
                      .arg(codigoIgualAoTexto(QStringLiteral("C.CODIGO"), QStringLiteral("PROCURA")),
                           textoPesquisa(QStringLiteral("PROCURA")))},
                 QStringLiteral("ORDER BY C.NOME"))
    , TBParcelas(IBDolvero, IBTPrincipalRW, QStringLiteral("TBParcelas"),
                 QStringLiteral("SELECT SEQUENCIAL, CODIGOVENDA, VENCIMENTO, DESCRICAO, VALORRESTANTE,"
                                " PAGAMENTOSELETIVO FROM PARCELADECOMPRA"),
                 {QStringLiteral("WHERE (CODIGOCLIENTE = :CODIGO) AND (VALORRESTANTE <> 0)")})
    , TBAuxFarmaciaPopular(IBDolvero, IBTPrincipalRW, QStringLiteral("TBAuxFarmaciaPopular"), ColunasFarmaciaPopular)
    , TBKS_Aut(IBDolvero, IBTPrincipalRW, QStringLiteral("TBKS_Aut"), ColunasKSAut)
    , TBCadKSAut(IBDolvero, IBTPrincipalRW, QStringLiteral("TBCadKSAut"), ColunasKSAut)
    , DataServidor(IBDolvero, IBTPrincipalRW, QStringLiteral("DataServidor"),
                   QStringLiteral("SELECT CURRENT_DATE DATA, CURRENT_TIME HORA FROM RDB$DATABASE"))
    , QEXEC(IBDolvero, IBTPrincipalRW, QStringLiteral("QEXEC"), QString())
    , TBTemp(IBDolvero, IBTPrincipalRW, QStringLiteral("TBTemp"), QString())
    , TBOnLine(IBDolvero, IBTPrincipalRW, QStringLiteral("TBOnLine"), QString())
    , ECF(std::make_unique<ImpressoraFiscalInativa>())
    , ACBRGaveta(std::make_unique<GavetaDinheiroInativa>())
    , TEF(std::make_unique<ClienteTefInativo>())
{
    // The base module gets pointers to members of this object, the datasets first and the
    // transactions second. A dataset added to the class has to be added to this list too.
    registra({&TBAuxVendas, &TBAuxCartao, &TBAuxCheques, &TBAuxParc, &TBAuxProd, &TBSessaoCaixa, &TBPadrao,
              &TBFuncionarios, &TBConvenios, &TBClientes, &TBParcelas, &TBAuxFarmaciaPopular, &TBKS_Aut, &TBCadKSAut,
              &DataServidor, &QEXEC, &TBTemp, &TBOnLine},
             {&IB_TransPrincipal, &IBTPrincipalRW, &IBTRateiaDesconto});
    // Whenever TBKS_Aut is opened, read again or moved, TBCadKSAut is brought to the same
    // terminal.
    connect(&TBKS_Aut, &Consulta::dadosMudaram, this, &TDatacliente::DSKsAutDataChange);
    ligaEventos();
    setObjectName(QStringLiteral("Datacliente"));
    // DataModuleCreate
    ModoOffline = false;
    RecarregandoEspelho = false;
    // Published last, so whoever finds the pointer set gets a module whose datasets and handlers
    // are in place.
    Datacliente = this;
}

TDatacliente::~TDatacliente()
{
    // Releases mouse and keyboard first, in case the module goes away while they are still
    // blocked.
    bloqueio_.reset();
    // Cut before disconnecting, so that nothing TBKS_Aut emits from here on can start a new query
    // on a connection that is being closed.
    TBKS_Aut.disconnect(this);
    Desconecta();
    // A module created later may have taken the pointer over; it then stays published.
    if (Datacliente == this)
        Datacliente = nullptr;
}

void TDatacliente::Desconecta() noexcept
{
    // Silences TBKS_Aut while the base class disconnects, so DSKsAutDataChange does not read
    // TBCadKSAut again halfway through. The blocker restores the earlier state when the method
    // returns.
    const QSignalBlocker semLigacoes(TBKS_Aut);
    ModuloDados::Desconecta();
}

void TDatacliente::ligaEventos()
{
    // Keys and tables of the work datasets, so that forms insert, change and
    // delete their rows through them.
    TBAuxVendas.defineTabela(QStringLiteral("AUXVENDAS"), {QStringLiteral("SEQUENCIAL")});
    // New items take their SEQUENCIAL from this generator, the same column the dataset is ordered
    // by.
    TBAuxVendas.defineGerador(QStringLiteral("SEQUENCIAL"), QStringLiteral("GEN_AUXVENDAS_SEQUENCIAL"));
    // Read after every item: the reading commits nothing.
    TBAuxVendas.defineTransacaoLeitura(IB_TransPrincipal);
    TBAuxCartao.defineTabela(QStringLiteral("AUXCARTAO"), {QStringLiteral("SEQUENCIAL")});
    TBAuxCheques.defineTabela(QStringLiteral("AUXCHEQUES"), {QStringLiteral("SEQUENCIAL")});
    // No single column identifies a row here: it is the terminal together with the due date, so
    // the dates of one terminal have to differ.
    TBAuxParc.defineTabela(QStringLiteral("AUXPARCELAMENTO"), {QStringLiteral("CAIXA"), QStringLiteral("VENCIMENTO")});
    TBAuxProd.defineTabela(QStringLiteral("AUXSELECIONAPRODUTO"), {QStringLiteral("SEQUENCIAL")});
    TBSessaoCaixa.defineTabela(QStringLiteral("SESSAOCAIXA"), {QStringLiteral("TERMINAL"), QStringLiteral("IDSESSAO")});
    TBPadrao.defineTabela(QStringLiteral("PADRAO"), {QStringLiteral("CODIGO")});
    TBPadrao.defineGerador(QStringLiteral("CODIGO"), QStringLiteral("GEN_PADRAO_ID"));
    TBParcelas.defineTabela(QStringLiteral("PARCELADECOMPRA"), {QStringLiteral("SEQUENCIAL")});
    TBAuxFarmaciaPopular.defineTabela(QStringLiteral("PREAUTORIZACAOFP"),
                                      {QStringLiteral("SOLICITACAO"), QStringLiteral("CODIGOPRODUTO")});
    // Of the two datasets over KSAUT only this one is given a table and key; TBKS_Aut is left
    // without them.
    TBCadKSAut.defineTabela(QStringLiteral("KSAUT"), {QStringLiteral("CAIXA")});

    // Post and delete share one handler in these pairs, because removing a row changes the result
    // for listeners as much as saving one. The lambdas capture this, which is sound since the
    // datasets are members and end with the module.
    TBAuxVendas.AfterPost = [this](Consulta &) { TBAuxVendasAfterPost(); };
    TBAuxVendas.AfterDelete = [this](Consulta &) { TBAuxVendasAfterPost(); };
    TBAuxCheques.AfterPost = [this](Consulta &) { TBAuxChequesAfterPost(); };
    TBAuxCheques.AfterDelete = [this](Consulta &) { TBAuxChequesAfterPost(); };
    TBAuxCartao.AfterPost = [this](Consulta &) { TBAuxCartaoAfterPost(); };
    TBAuxCartao.AfterDelete = [this](Consulta &) { TBAuxCartaoAfterPost(); };
    TBAuxParc.AfterPost = [this](Consulta &) { TBAuxParcAfterPost(); };
    TBAuxParc.AfterDelete = [this](Consulta &) { TBAuxParcAfterPost(); };
    TBSessaoCaixa.AfterPost = [this](Consulta &) { TBSessaoCaixaAfterPost(); };
    TBAuxProd.AfterPost = [this](Consulta &) { TBAuxProdAfterPost(); };
    // Runs before a changed instalment is written. NULL counts as zero on either side: nothing
    // chosen against 30.00 owed passes, while 10.00 against a NULL debt is refused. A refusal
    // drops the edit, so the row keeps its former values.
    TBParcelas.BeforePost = [this](Consulta &parcelas) {
        if (!TBParcelasBeforePost(fb::toMoney(parcelas.campo(QStringLiteral("PAGAMENTOSELETIVO"))).value_or(Money()),
                                  fb::toMoney(parcelas.campo(QStringLiteral("VALORRESTANTE"))).value_or(Money())))
            parcelas.cancela();
    };
}

void TDatacliente::TBAuxVendasAfterPost()
{
    emit itensDaVendaMudaram();
}

// The terminal's copy of its work beside the program is written here once it exists.
void TDatacliente::TBAuxChequesAfterPost() {}
void TDatacliente::TBAuxCartaoAfterPost() {}
void TDatacliente::TBAuxParcAfterPost() {}
void TDatacliente::TBSessaoCaixaAfterPost() {}
void TDatacliente::TBAuxProdAfterPost() {}

bool TDatacliente::PingIP(const QString &host, int timeoutMs)
{
    try {
        // Read on each call, so a changed configuration counts from the next ping on. Failing to
        // read it gives false, just like a host that does not answer.
        const DolveroConfig config(pastaPrograma());
        // The namespace is needed: inside this method the plain name finds the member, not the
        // free function. A pinger placed in pinger_ takes precedence over the ICMP one.
        return pos::PingIP(host, timeoutMs, config, pinger_ ? *pinger_ : icmpPinger());
    } catch (...) {
        return false;
    }
}

void TDatacliente::ImprimeMatricial(const QStringList &memo, const QString &porta)
{
    // Without the qualifier this would call the method itself without end.
    dolvero::ImprimeMatricial(memo, porta);
}

QString TDatacliente::senhaGuardada(bool operador)
{
    // A separate reading transaction keeps this query apart from the datasets, so it neither
    // commits nor depends on work they have in progress.
    fb::Transaction leitura(IBDolvero, fb::TransactionOptions::reading());
    std::vector<fb::Row> linhas;
    if (operador) {
        // The operator is the user of the session; with nobody logged in there is no row to look
        // for, so no query is made.
        if (!usuarioSessao())
            return {};
        linhas = IBDolvero.query(leitura, QStringLiteral("SELECT SENHA FROM FUNCIONARIOS WHERE CODIGO = ?"),
                                 {usuarioSessao()->codigo});
    } else {
        // Only the first row is used, so the order by CODIGO decides which PADRAO record supplies
        // the manager's password.
        linhas = IBDolvero.query(leitura, QStringLiteral("SELECT SENHAGERENTE FROM PADRAO ORDER BY CODIGO"));
    }
    leitura.commit();
    // The rows were already fetched into memory, so they can be read after the commit. A missing
    // row and a NULL column both give an empty text.
    return linhas.empty() ? QString() : fb::toText(linhas.front().at(0)).value_or(QString());
}

bool TDatacliente::ExibeTeladeSenha(bool modoOperador, const QString &mensagem)
{
    // The dialog gets a function instead of the password: the database is read when the dialog
    // asks, for the mode it passes at that moment.
    TSenhaGerente tela([this](TSenhaGerente::Modo modo) { return senhaGuardada(modo == TSenhaGerente::Modo::Operador); });
    if (!mensagem.isEmpty())
        tela.Label3->setText(mensagem);
    if (modoOperador) {
        tela.Label1->setText(QStringLiteral("Digite a senha do operador"));
        tela.setModo(TSenhaGerente::Modo::Operador);
        // A session user with code 7 shows as "7 - " followed by the name; without a session user
        // the label keeps its own text.
        if (usuarioSessao())
            tela.Label2->setText(QString::number(usuarioSessao()->codigo) + QStringLiteral(" - ") + usuarioSessao()->nome);
    } else {
        tela.setModo(TSenhaGerente::Modo::Gerente);
    }
    // Three outcomes: Ok returns true, No reports the wrong password and returns false, and
    // anything else, such as giving up, returns false without a message.
    const ModalResult resultado = DialogHost::exec(tela);
    if (resultado == ModalResult::No)
        MensagemErro(QStringLiteral("Senha Incorreta!!!"));
    return resultado == ModalResult::Ok;
}

void TDatacliente::MensagemErro(const QString &mensagem)
{
    AvisoPoucoPapel = true;
    janelaAguarde.MensagemErro(mensagem);
}

void TDatacliente::ItemMenu(QStandardItemModel &menu, const QString &descricao, const QString &valor)
{
    // A fresh model has no columns, so the first item also sets the headings and later ones only
    // add rows. The description is in column 0 and the value in column 1; the model takes
    // ownership of the items.
    if (menu.columnCount() == 0)
        menu.setHorizontalHeaderLabels({QStringLiteral("DESCRICAO"), QStringLiteral("VALOR")});
    menu.appendRow({new QStandardItem(descricao), new QStandardItem(valor)});
}

bool TDatacliente::EncontraFormulario(const QMetaObject &classe)
{
    const QWidgetList janelas = QApplication::topLevelWidgets();
    for (auto it = janelas.crbegin(); it != janelas.crend(); ++it) {
        // A form derived from the class counts as well. Qt also lists hidden top-level windows, so
        // true means that the form exists, not that it is on screen.
        if ((*it)->metaObject()->inherits(&classe))
            return true;
    }
    return false;
}

void TDatacliente::ConfiguraPesquisa(Consulta &consulta)
{
    // Does nothing when PADRAO is already open, so a setting changed in the database is seen only
    // after the dataset is read again.
    TBPadrao.abre();
    const fb::Row *padrao = TBPadrao.linhaAtual();
    // Without a PADRAO row, or with a value other than "Y", the query keeps the operator it has.
    if (!padrao || padrao->string(QStringLiteral("ENTERPARAPESQUISAR")) != QLatin1String("Y"))
        return;
    trocaOperadorPesquisa(consulta, true);
}

QStringList TDatacliente::ExtraiTextoArquivo(const QString &arquivo)
{
    QString erro;
    const std::optional<QString> texto = readLatin1File(arquivo, &erro);
    // A file that cannot be read raises an error with its name and the reason, so callers need not
    // tell a failure from an empty list.
    if (!texto)
        throw std::runtime_error(
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, erro).toStdString());
    return splitLines(*texto);
}

void TDatacliente::BloqueiaMouseTeclado(bool bloqueia)
{
    // Calls do not nest: blocking twice keeps the one block, and a single call with false lifts
    // it. The block lasts as long as the object in bloqueio_.
    if (bloqueia && !bloqueio_)
        bloqueio_ = std::make_unique<BloqueioEntrada>();
    else if (!bloqueia)
        bloqueio_.reset();
}

void TDatacliente::DSKsAutDataChange()
{
    // Closing TBKS_Aut signals too, and there is no row to follow then.
    if (!TBKS_Aut.aberta())
        return;
    try {
        // The rows are read again on each signal, a mere move included, and TBCadKSAut is opened
        // if it was closed. When the serial is not found, the position left by this reading stays.
        TBCadKSAut.atualiza();
        if (const fb::Row *terminal = TBKS_Aut.linhaAtual())
            TBCadKSAut.localiza(QStringLiteral("SERIALHD"), terminal->string(QStringLiteral("SERIALHD")));
    } catch (...) {
        // Following the terminal's row is a convenience of the screens.
    }
}

void TDatacliente::FTPWork(qint64 transferidos, qint64 total)
{
    try {
        // With no progress window open there is nothing to update, and the transfer goes on
        // unseen.
        if (TFrmNonStop *progresso = TFrmNonStop::aberta()) {
            // The gauge has its own range (0 to 100): the bytes are a share of the total.
            avancaGauge(*progresso->Gauge1, transferidos, total);
            // Lets the gauge repaint during the transfer. It also delivers waiting clicks and
            // keys, so other handlers may run before this call returns.
            QCoreApplication::processEvents();
        }
    } catch (...) {
        // The progress shown is no reason to stop a transfer.
    }
}

void TDatacliente::PBMStatusChange(int status)
{
    QCoreApplication::processEvents();
    // Status 0 takes the waiting notice down, 1 and 2 show the step in progress, and other values
    // leave the notice as it is.
    switch (status) {
    case 0:
        FimImpressao();
        break;
    case 1:
        AguardaImpressao(QStringLiteral("AGUARDANDO ARQUIVO DE RESPOSTA"), 1);
        break;
    case 2:
        AguardaImpressao(QStringLiteral("VALIDANDO ARQUIVO DE RESPOSTA"), 1);
        break;
    default:
        break;
    }
    // Gives the notice just changed a chance to be painted before the caller carries on with its
    // work.
    QCoreApplication::processEvents();
}

bool TDatacliente::TBParcelasBeforePost(const Money &aPagar, const Money &devido)
{
    // Paying exactly what is owed is allowed: 30.00 against 30.00 passes, 30.01 shows the message
    // and returns false.
    if (aPagar > devido) {
        showError(QStringLiteral("O valor a pagar não pode ser maior que o valor devido!!!"));
        return false;
    }
    return true;
}

bool TDatacliente::PostaPagamentoSeletivo(const Money &aPagar)
{
    // The amount goes to the current instalment, so without one there is nothing to change.
    if (!TBParcelas.linhaAtual())
        return false;
    try {
        TBParcelas.edita();
        TBParcelas.setCampo(QStringLiteral("PAGAMENTOSELETIVO"), fb::toValue(aPagar));
        // Saving passes through the BeforePost handler of ligaEventos. When that refuses the
        // amount it has already shown the message and dropped the edit, so nothing is left to undo
        // here.
        if (!TBParcelas.grava())
            return false;
    } catch (const std::exception &erro) {
        // Leaves edit mode before the message appears, so the dataset is not stuck with a
        // half-made change while the user reads it.
        TBParcelas.cancela();
        showError(exceptionText(erro));
        return false;
    }
    // Outside the try on purpose of order: the amount is saved by now, so an error in this reading
    // goes to the caller instead of being shown as a failed save. The row number is kept if it
    // still exists.
    TBParcelas.atualiza();
    return true;
}

} // namespace dolvero::pos
