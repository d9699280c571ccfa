#include "pos/data/TDatacliente.h"

#include "common/config/DolveroConfig.h"
#include "common/fb/FbError.h"
#include "common/fb/Services.h"
#include "common/money/FixedPoint.h"
#include "common/login/CredenciaisBanco.h"
#include "common/printing/ImprimeMatricial.h"
#include "common/ui/DialogHost.h"
#include "common/ui/HandlerGuard.h"
#include "common/printing/PrintingError.h"
#include "common/text/Latin1.h"
#include "pos/data/BloqueioEntrada.h"
#include "pos/data/PingIP.h"
#include "pos/data/TFrmNonStop.h"
#include "pos/data/TSenhaGerente.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace dolvero::pos {

TDatacliente *Datacliente = nullptr;

namespace {

const QString ColunasKSAut = QStringLiteral(
    "SELECT CAIXA, SERIALHD, TEFTIPO, TEFIPSERVIDOR, TEFIDLOJA, TEFIDTERMINAL FROM KSAUT");

QString colunasFuncionarios()
{
    return QStringLiteral("SELECT CODIGO, NOME, SENHA, EXPIRACAO, %1, NASCIMENTO FROM FUNCIONARIOS")
        .arg(UsuarioSessao::colunasDireitos().join(QStringLiteral(", ")));
}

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

const QString MensagemFalhaCommit =
    QStringLiteral("Falha na operação!!! Anote a mensagem abaixo e envie para a Kelmo System: ");

} // namespace

TDatacliente::TDatacliente(const QString &pastaPrograma, QObject *parent)
    : QObject(parent)
    , IB_TransPrincipal(IBDolvero, QStringLiteral("IB_TransPrincipal"), fb::TransactionOptions::reading(), false)
    , IBTPrincipalRW(IBDolvero, QStringLiteral("IBTPrincipalRW"), fb::TransactionOptions::readWrite(), true)
    , IBTSetContexto(IBDolvero, QStringLiteral("IBTSetContexto"), fb::TransactionOptions::readWrite(), false)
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
                 {QStringLiteral("WHERE (CAST(C.CODIGO AS VARCHAR(30)) = :PROCURA) OR (C.NOME CONTAINING :PROCURA)"
                                 " OR (LOWER(CV.NOME) = LOWER(CAST(:PROCURA AS VARCHAR(60))))")},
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
    , ProcSetContexto(IBDolvero, IBTSetContexto, QStringLiteral("ProcSetContexto"),
                      QStringLiteral("EXECUTE PROCEDURE PROC_SETCONTEXTO(:VALOR)"))
    , ECF(std::make_unique<ImpressoraFiscalInativa>())
    , ACBRGaveta(std::make_unique<GavetaDinheiroInativa>())
    , TEF(std::make_unique<ClienteTefInativo>())
    , pastaPrograma_(pastaPrograma)
    , consultas_{&TBAuxVendas, &TBAuxCartao, &TBAuxCheques, &TBAuxParc, &TBAuxProd, &TBSessaoCaixa, &TBPadrao,
                 &TBFuncionarios, &TBConvenios, &TBClientes, &TBParcelas, &TBAuxFarmaciaPopular, &TBKS_Aut, &TBCadKSAut, &DataServidor, &QEXEC, &TBTemp,
                 &TBOnLine, &ProcSetContexto}
    , transacoes_{&IB_TransPrincipal, &IBTPrincipalRW, &IBTSetContexto, &IBTRateiaDesconto}
{
    for (Consulta *consulta : consultas_)
        consulta->setParent(this);
    connect(&TBKS_Aut, &Consulta::dadosMudaram, this, &TDatacliente::DSKsAutDataChange);
    ligaEventos();
    setObjectName(QStringLiteral("Datacliente"));
    // DataModuleCreate
    ModoOffline = false;
    RecarregandoEspelho = false;
    ParametrosIBDolvero.user = UsuarioAplicacao;
    ParametrosIBDolvero.password = SenhaAplicacao;
    Datacliente = this;
}

TDatacliente::~TDatacliente()
{
    bloqueio_.reset();
    TBKS_Aut.disconnect(this);
    Desconecta();
    if (Datacliente == this)
        Datacliente = nullptr;
}

void TDatacliente::Conecta()
{
    Desconecta();
    IBDolvero = fb::Attachment::connect(ParametrosIBDolvero);
    IBDolveroAfterConnect();
}

void TDatacliente::Desconecta() noexcept
{
    const QSignalBlocker semLigacoes(TBKS_Aut);
    for (Consulta *consulta : consultas_) {
        consulta->fecha();
        consulta->desprepara();
    }
    for (Transacao *transacao : transacoes_)
        transacao->desfaz();
    try {
        IBDolvero.disconnect();
    } catch (...) {
        // The connection let go of its handle all the same.
    }
}

void TDatacliente::ligaEventos()
{
    // Keys and tables of the work datasets, so that forms insert, change and
    // delete their rows through them.
    TBAuxVendas.defineTabela(QStringLiteral("AUXVENDAS"), {QStringLiteral("SEQUENCIAL")});
    TBAuxVendas.defineGerador(QStringLiteral("SEQUENCIAL"), QStringLiteral("GEN_AUXVENDAS_SEQUENCIAL"));
    // Read after every item: the reading commits nothing.
    TBAuxVendas.defineTransacaoLeitura(IB_TransPrincipal);
    TBAuxCartao.defineTabela(QStringLiteral("AUXCARTAO"), {QStringLiteral("SEQUENCIAL")});
    TBAuxCheques.defineTabela(QStringLiteral("AUXCHEQUES"), {QStringLiteral("SEQUENCIAL")});
    TBAuxParc.defineTabela(QStringLiteral("AUXPARCELAMENTO"), {QStringLiteral("CAIXA"), QStringLiteral("VENCIMENTO")});
    TBAuxProd.defineTabela(QStringLiteral("AUXSELECIONAPRODUTO"), {QStringLiteral("SEQUENCIAL")});
    TBSessaoCaixa.defineTabela(QStringLiteral("SESSAOCAIXA"), {QStringLiteral("TERMINAL"), QStringLiteral("IDSESSAO")});
    TBPadrao.defineTabela(QStringLiteral("PADRAO"), {QStringLiteral("CODIGO")});
    TBPadrao.defineGerador(QStringLiteral("CODIGO"), QStringLiteral("GEN_PADRAO_ID"));
    TBParcelas.defineTabela(QStringLiteral("PARCELADECOMPRA"), {QStringLiteral("SEQUENCIAL")});
    TBAuxFarmaciaPopular.defineTabela(QStringLiteral("PREAUTORIZACAOFP"),
                                      {QStringLiteral("SOLICITACAO"), QStringLiteral("CODIGOPRODUTO")});
    TBCadKSAut.defineTabela(QStringLiteral("KSAUT"), {QStringLiteral("CAIXA")});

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

void TDatacliente::TBAuxProdAfterPost()
{
    TBAuxProd.atualiza();
}

void TDatacliente::IBDolveroAfterConnect()
{
    // The triggers read the token back from the connection's context. A
    // failure is shown; the connection stays open.
    try {
        TransacaoExplicita transacao = IniciarTransacao(ProcSetContexto);
        ProcSetContexto.parametro(QStringLiteral("VALOR"), TokenContexto);
        FinalizarTransacao(ProcSetContexto, true, true);
    } catch (const std::exception &erro) {
        showError(exceptionText(erro));
    }
}

TransacaoExplicita TDatacliente::IniciarTransacao(Consulta &consulta)
{
    consulta.fecha();
    consulta.prepara();
    consulta.limpaParametros();
    return consulta.transacao().inicia();
}

bool TDatacliente::FinalizarTransacao(Consulta &consulta, bool commit, bool executa)
{
    if (executa) {
        try {
            if (consulta.ehSelecao()) {
                consulta.fecha();
                consulta.abre();
            } else {
                consulta.executa();
            }
        } catch (const std::exception &erro) {
            consulta.transacao().desfaz();
            showError(exceptionText(erro));
            return false;
        }
    }
    if (commit) {
        try {
            consulta.transacao().confirma();
        } catch (const std::exception &erro) {
            consulta.transacao().desfaz();
            showError(MensagemFalhaCommit + QLatin1Char('\n') + exceptionText(erro));
            return false;
        }
    }
    return true;
}

bool TDatacliente::PingIP(const QString &host, int timeoutMs)
{
    try {
        const DolveroConfig config(pastaPrograma_);
        return pos::PingIP(host, timeoutMs, config, pinger_ ? *pinger_ : icmpPinger());
    } catch (...) {
        return false;
    }
}

QString TDatacliente::administradorSenha() const
{
    return DolveroConfig(pastaPrograma_).readString(ChaveSenhaAdministrador, SenhaAdministradorPadrao);
}

bool TDatacliente::AdicionaUsuarioFirebird()
{
    fb::ConnectParams aplicacao = ParametrosIBDolvero;
    aplicacao.user = UsuarioAplicacao;
    aplicacao.password = SenhaAplicacao;

    // SYSDBA's password is the application's or, failing that, the
    // administrator's; the service manager itself tells which one holds.
    Desconecta();
    ParametrosIBDolvero = aplicacao;
    fb::ConnectParams administrador = aplicacao;
    administrador.user = UsuarioAdministrador;
    bool criado = false;
    for (const QString &senha : {SenhaAplicacao, administradorSenha()}) {
        administrador.password = senha;
        try {
            fb::Services servico(administrador);
            try {
                servico.addUser(UsuarioAplicacao, SenhaAplicacao);
            } catch (const std::exception &) {
                // The user exists already: the connection below tells.
            }
            criado = true;
            break;
        } catch (const std::exception &) {
            // Not this password (or no service): try the next one.
        }
    }
    if (!criado)
        return false;
    try {
        Conecta();
        return true;
    } catch (const std::exception &) {
        Desconecta();
        return false;
    }
}

void TDatacliente::ImprimeMatricial(const QStringList &memo, const QString &porta)
{
    dolvero::ImprimeMatricial(memo, porta);
}

QString TDatacliente::senhaGuardada(bool operador)
{
    fb::Transaction leitura(IBDolvero, fb::TransactionOptions::reading());
    std::vector<fb::Row> linhas;
    if (operador) {
        if (!usuarioSessao_)
            return {};
        linhas = IBDolvero.query(leitura, QStringLiteral("SELECT SENHA FROM FUNCIONARIOS WHERE CODIGO = ?"),
                                 {usuarioSessao_->codigo});
    } else {
        linhas = IBDolvero.query(leitura, QStringLiteral("SELECT SENHAGERENTE FROM PADRAO ORDER BY CODIGO"));
    }
    leitura.commit();
    return linhas.empty() ? QString() : fb::toText(linhas.front().at(0)).value_or(QString());
}

bool TDatacliente::ExibeTeladeSenha(bool modoOperador, const QString &mensagem)
{
    TSenhaGerente tela([this](TSenhaGerente::Modo modo) { return senhaGuardada(modo == TSenhaGerente::Modo::Operador); });
    if (!mensagem.isEmpty())
        tela.Label3->setText(mensagem);
    if (modoOperador) {
        tela.Label1->setText(QStringLiteral("Digite a senha do operador"));
        tela.setModo(TSenhaGerente::Modo::Operador);
        if (usuarioSessao_)
            tela.Label2->setText(QString::number(usuarioSessao_->codigo) + QStringLiteral(" - ") + usuarioSessao_->nome);
    } else {
        tela.setModo(TSenhaGerente::Modo::Gerente);
    }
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

std::vector<fb::Row> TDatacliente::abreFuncionariosLogin(const QStringList &where)
{
    TBFuncionarios.setWhere(where);
    TBFuncionarios.abre();
    return TBFuncionarios.linhas();
}

void TDatacliente::iniciaSessao(const UsuarioSessao &usuario)
{
    TBFuncionarios.setWhere({});
    TBFuncionarios.abre();
    TBFuncionarios.localiza(QStringLiteral("CODIGO"), usuario.codigo);
    usuarioSessao_ = usuario;
}

void TDatacliente::FechaQuery(QObject &formulario)
{
    for (Consulta *consulta : formulario.findChildren<Consulta *>()) {
        consulta->fecha();
        consulta->desprepara();
    }
}

void TDatacliente::ImprimeMemo(const QStringList &linhas, int margem)
{
    frxReport1.apaga();
    const QString espacos(std::max(margem, 0), QLatin1Char(' '));
    for (const QString &linha : linhas)
        frxReport1.acrescenta(espacos + linha);
    try {
        frxReport1.enviaParaImpressora();
    } catch (const PrintingError &) {
        showError(QStringLiteral("Erro na impressão do texto."));
    }
}

void TDatacliente::ItemMenu(QStandardItemModel &menu, const QString &descricao, const QString &valor)
{
    if (menu.columnCount() == 0)
        menu.setHorizontalHeaderLabels({QStringLiteral("DESCRICAO"), QStringLiteral("VALOR")});
    menu.appendRow({new QStandardItem(descricao), new QStandardItem(valor)});
}

bool TDatacliente::EncontraFormulario(const QMetaObject &classe)
{
    const QWidgetList janelas = QApplication::topLevelWidgets();
    for (auto it = janelas.crbegin(); it != janelas.crend(); ++it) {
        if ((*it)->metaObject()->inherits(&classe))
            return true;
    }
    return false;
}

void TDatacliente::ConfiguraPesquisa(Consulta &consulta)
{
    TBPadrao.abre();
    const fb::Row *padrao = TBPadrao.linhaAtual();
    if (!padrao || padrao->string(QStringLiteral("ENTERPARAPESQUISAR")) != QLatin1String("Y"))
        return;
    consulta.fecha();
    static const QRegularExpression iniciaCom(QStringLiteral("STARTING\\s+WITH"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList where = consulta.where();
    bool mudou = false;
    for (QString &linha : where) {
        if (linha.contains(iniciaCom)) {
            linha.replace(iniciaCom, QStringLiteral("CONTAINING"));
            mudou = true;
        }
    }
    if (mudou)
        consulta.setWhere(where);
}

QStringList TDatacliente::ExtraiTextoArquivo(const QString &arquivo)
{
    QString erro;
    const std::optional<QString> texto = readLatin1File(arquivo, &erro);
    if (!texto)
        throw std::runtime_error(
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, erro).toStdString());
    return splitLines(*texto);
}

void TDatacliente::BloqueiaMouseTeclado(bool bloqueia)
{
    if (bloqueia && !bloqueio_)
        bloqueio_ = std::make_unique<BloqueioEntrada>();
    else if (!bloqueia)
        bloqueio_.reset();
}

void TDatacliente::DSKsAutDataChange()
{
    if (!TBKS_Aut.aberta())
        return;
    try {
        if (TBCadKSAut.aberta())
            TBCadKSAut.atualiza();
        else
            TBCadKSAut.abre();
        if (const fb::Row *terminal = TBKS_Aut.linhaAtual())
            TBCadKSAut.localiza(QStringLiteral("SERIALHD"), terminal->string(QStringLiteral("SERIALHD")));
    } catch (...) {
        // Following the terminal's row is a convenience of the screens.
    }
}

void TDatacliente::FTPWork(qint64 transferidos, qint64 total)
{
    try {
        if (TFrmNonStop *progresso = TFrmNonStop::aberta()) {
            // The gauge has its own range (0 to 100): the bytes are a share of the total.
            QProgressBar &gauge = *progresso->Gauge1;
            const qint64 faixa = qint64(gauge.maximum()) - gauge.minimum();
            const qint64 parte = total > 0 ? std::clamp<qint64>(transferidos, 0, total) : 0;
            const qint64 passo = total > 0 ? qint64(fixedpoint::mulDiv(parte, faixa, total, Rounding::TowardZero)) : 0;
            gauge.setValue(int(gauge.minimum() + passo));
            QCoreApplication::processEvents();
        }
    } catch (...) {
        // The progress shown is no reason to stop a transfer.
    }
}

void TDatacliente::PBMStatusChange(int status)
{
    QCoreApplication::processEvents();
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
    QCoreApplication::processEvents();
}

bool TDatacliente::TBParcelasBeforePost(const Money &aPagar, const Money &devido)
{
    if (aPagar > devido) {
        showError(QStringLiteral("O valor a pagar não pode ser maior que o valor devido!!!"));
        return false;
    }
    return true;
}

bool TDatacliente::PostaPagamentoSeletivo(const Money &aPagar)
{
    if (!TBParcelas.linhaAtual())
        return false;
    try {
        TBParcelas.edita();
        TBParcelas.setCampo(QStringLiteral("PAGAMENTOSELETIVO"), fb::toValue(aPagar));
        if (!TBParcelas.grava())
            return false;
    } catch (const std::exception &erro) {
        TBParcelas.cancela();
        showError(exceptionText(erro));
        return false;
    }
    TBParcelas.atualiza();
    return true;
}

} // namespace dolvero::pos
