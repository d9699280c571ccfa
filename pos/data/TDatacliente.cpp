#include "pos/data/TDatacliente.h"

#include "common/config/DolveroConfig.h"
#include "common/fb/FbError.h"
#include "common/fb/Services.h"
#include "common/login/CredenciaisBanco.h"
#include "common/printing/ImprimeMatricial.h"
#include "common/ui/DialogHost.h"
#include "common/ui/HandlerGuard.h"
#include "pos/data/PingIP.h"
#include "pos/data/TSenhaGerente.h"

#include <QLabel>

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

const QString MensagemFalhaCommit =
    QStringLiteral("Falha na operação!!! Anote a mensagem abaixo e envie para a Kelmo System: ");

} // namespace

TDatacliente::TDatacliente(const QString &pastaPrograma, QObject *parent)
    : QObject(parent)
    , IB_TransPrincipal(IBDolvero, QStringLiteral("IB_TransPrincipal"), fb::TransactionOptions::reading(), true)
    , IBTPrincipalRW(IBDolvero, QStringLiteral("IBTPrincipalRW"), fb::TransactionOptions::readWrite(), true)
    , IBTSetContexto(IBDolvero, QStringLiteral("IBTSetContexto"), fb::TransactionOptions::readWrite(), false)
    , TBAuxVendas(IBDolvero, IBTPrincipalRW, QStringLiteral("TBAuxVendas"),
                  QStringLiteral("SELECT SEQUENCIAL, CAIXA, ITEM, CODIGOPRODUTO, PRODUTO, UNIDADE, QUANTIDADE,"
                                 " QUANTIDADEEMBALAGEM, QUANTIDADEDIARIA, VALORUNITARIO, SUBTOTAL, DESCONTO,"
                                 " DESCONTOUNITARIO, ACRESCIMOUNITARIO, VALORTOTALUNITARIO, VALORTOTAL,"
                                 " VALORTOTALPACIENTE, VALORITEMAPOSRATEIO, TRIBUTACAO, ALIQUOTA, FRACIONADO,"
                                 " FABRICACAOPROPRIA, PORCENTAGEMVENDA, ATENDENTE, PREVENDA, CANCELADO, DATA,"
                                 " DATAMOVIMENTO, NUMEROSERIE, NUMEROCOO FROM AUXVENDAS"),
                  {QStringLiteral("WHERE CAIXA = :CAIXA")}, QStringLiteral("ORDER BY SEQUENCIAL"))
    , TBAuxCartao(IBDolvero, IBTPrincipalRW, QStringLiteral("TBAuxCartao"),
                  QStringLiteral("SELECT CAIXA, BANDEIRA, NSU, VALORTOTAL, TEF FROM AUXCARTAO"),
                  {QStringLiteral("WHERE CAIXA = :CAIXA")})
    , TBAuxCheques(IBDolvero, IBTPrincipalRW, QStringLiteral("TBAuxCheques"),
                   QStringLiteral("SELECT CAIXA, BANCO, AGENCIA, CONTA, CHEQUENUM, VALOR, CPF, DATAENTRADA,"
                                  " CHEQUEPARA, TEF FROM AUXCHEQUES"),
                   {QStringLiteral("WHERE CAIXA = :CAIXA")})
    , TBAuxParc(IBDolvero, IBTPrincipalRW, QStringLiteral("TBAuxParc"),
                QStringLiteral("SELECT CAIXA, VENCIMENTO, VALOR FROM AUXPARCELAMENTO"),
                {QStringLiteral("WHERE CAIXA = :CAIXA")}, QStringLiteral("ORDER BY CAIXA, VENCIMENTO"))
    , TBAuxProd(IBDolvero, IBTPrincipalRW, QStringLiteral("TBAuxProd"),
                QStringLiteral("SELECT CAIXA, CODIGOPRODUTO, PRODUTO, QUANTIDADE, VALORUNITARIOVISTA,"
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
                 &TBFuncionarios, &TBConvenios, &TBKS_Aut, &TBCadKSAut, &DataServidor, &QEXEC, &TBTemp,
                 &TBOnLine, &ProcSetContexto}
    , transacoes_{&IB_TransPrincipal, &IBTPrincipalRW, &IBTSetContexto}
{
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
    for (Consulta *consulta : consultas_) {
        consulta->fecha();
        consulta->desprepara();
    }
    for (Transacao *transacao : transacoes_)
        transacao->desfaz();
    try {
        IBDolvero.disconnect();
    } catch (...) {
        IBDolvero = fb::Attachment();
    }
}

void TDatacliente::IBDolveroAfterConnect()
{
    // The triggers read the token back from the connection's context. A
    // failure is shown; the connection stays open.
    try {
        IniciarTransacao(ProcSetContexto);
        ProcSetContexto.parametro(QStringLiteral("VALOR"), TokenContexto);
    } catch (const std::exception &erro) {
        ProcSetContexto.transacao().desfaz();
        showError(exceptionText(erro));
        return;
    }
    FinalizarTransacao(ProcSetContexto, true, true);
}

void TDatacliente::IniciarTransacao(Consulta &consulta)
{
    consulta.fecha();
    consulta.prepara();
    consulta.limpaParametros();
    consulta.transacao().inicia();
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
        return pos::PingIP(host, timeoutMs, config, pinger_ ? *pinger_ : currentPinger());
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

    const auto conectaComo = [this](const fb::ConnectParams &parametros) {
        Desconecta();
        ParametrosIBDolvero = parametros;
        try {
            Conecta();
            return true;
        } catch (const std::exception &) {
            Desconecta();
            return false;
        }
    };

    fb::ConnectParams administrador = aplicacao;
    administrador.user = UsuarioAdministrador;
    administrador.password = SenhaAplicacao;
    bool conectado = conectaComo(administrador);
    if (!conectado) {
        administrador.password = administradorSenha();
        conectado = conectaComo(administrador);
    }
    ParametrosIBDolvero = aplicacao;
    if (!conectado)
        return false;

    try {
        fb::Services servico(administrador);
        try {
            servico.addUser(UsuarioAplicacao, SenhaAplicacao);
        } catch (const std::exception &) {
            // The user exists already: the connection below tells.
        }
    } catch (const std::exception &) {
        Desconecta();
        return false;
    }

    if (!conectaComo(aplicacao))
        return false;
    return true;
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

} // namespace dolvero::pos
