/*
 * Supplies the point of sale's own steps for the shared start-up that run() sets off through
 * inicia(): connect, number and register the terminal, look for missing data, open the windows.
 * conecta() makes the data module, which the later steps dereference without a test, so it has to
 * come first. The number it reads into gravado_ is completed by registraTerminal() into terminal_,
 * which recusa() then looks up. abreJanelas() leaves in resultado_ which window was shown, and
 * run() hands that back.
 */
#include "pos/principal/InicializaPDV.h"

#include "common/configuracao/ConfCaixa.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/configuracao/ProgramPaths.h"
#include "common/fb/FbError.h"
#include "common/inicio/DadosEmpresa.h"
#include "common/inicio/Terminal.h"
#include "common/login/TPasswordDlg.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"
#include "pos/fiscal/ArquivosInstalacao.h"
#include "pos/principal/FormulariosPDV.h"
#include "pos/principal/TSplash.h"
#include "pos/offline/ModoOffline.h"
#include "pos/venda/TPDV.h"

#include <QDir>
#include <QFile>

namespace dolvero::pos {

const QString InicializaPDV::NomeTrava = QStringLiteral("KelmoPDV.lock");
const QString InicializaPDV::NomeMonitor = QStringLiteral("MONITOR.LOG");

namespace {

const QString FalhaConexao = QStringLiteral("Falha na conexão com o servidor!!!");

} // namespace

InicializaPDV::InicializaPDV(QString pastaPrograma)
    : InicioPrograma(std::move(pastaPrograma), NomeTrava)
{
}

InicializaPDV::~InicializaPDV()
{
    // The windows go before the data module because both were built with a reference to it. A
    // window that was closed has already deleted itself; its QPointer is then null, and deleting
    // null does nothing.
    delete login_.data();
    delete pdv_.data();
    datacliente_.reset();
}

TPDV *InicializaPDV::pdv() const
{
    return pdv_.data();
}

TPasswordDlg *InicializaPDV::login() const
{
    return login_.data();
}

InicializaPDV::Resultado InicializaPDV::run()
{
    resultado_ = Resultado::Encerrado;
    return inicia() ? resultado_ : Resultado::Encerrado;
}

QString InicializaPDV::nomePrograma() const
{
    return QStringLiteral("KELMOPDV");
}

QWidget *InicializaPDV::criaSplash()
{
    return new TSplash;
}

void InicializaPDV::desconecta()
{
    // The module exists from conecta() on, so a start-up that ends earlier has nothing to
    // disconnect.
    if (datacliente_)
        datacliente_->Desconecta();
}

bool InicializaPDV::conecta()
{
    // Opening with WriteOnly truncates, so this test is what keeps the contents of a log that is
    // already there. If the file cannot be created, the start-up goes on without it.
    if (!QFile::exists(pasta_ + NomeMonitor)) {
        QFile monitor(pasta_ + NomeMonitor);
        if (monitor.open(QIODevice::WriteOnly))
            monitor.close();
    }

    datacliente_ = std::make_unique<TDatacliente>(pasta_);
    datacliente_->setPinger(pinger_);
    TDatacliente &dm = *datacliente_;

    // The terminal's number is read once: the switch to the local copy loads
    // the terminal's work, and the registration completes the number.
    gravado_ = ConfCaixa::inFolder(pasta_).idCaixa();
    const ConnectionSettings conexao = DolveroConfig(pasta_).connectionSettings();
    dm.usaConexao(conexao);

    // With the local engine there is no server to test.
    const bool responde = conexao.isLocal() || !conexao.ping || dm.PingIP(conexao.servidor, TempoPingMs);
    // responde is also true when the settings turn the ping off; an unreachable server is then
    // noticed by the connection attempt further down, when it throws.
    if (!responde) {
        // A terminal set up for it (ECF.CRY beside the program) goes on with
        // its local copy of the database; a switch that fails ends the
        // start-up as an unreachable server does.
        QString erro;
        if (QFile::exists(pasta_ + ArquivoECF) && EntraModoOffline(dm, gravado_, &erro))
            return true;
        dm.Desconecta();
        // erro is still empty when the ECF file is missing, because the switch was not tried; the
        // message then has no description line.
        showError(erro.isEmpty() ? FalhaConexao
                                 : FalhaConexao + QLatin1Char('\n') + QStringLiteral("Descrição do erro: ") + erro);
        return false;
    }

    try {
        dm.ConectaCriandoUsuario();
        return true;
    } catch (const std::exception &erro) {
        dm.Desconecta();
        showError(FalhaConexao + QLatin1Char('\n') + QStringLiteral("Descrição do erro: ") + exceptionText(erro));
        return false;
    }
}

QString InicializaPDV::prepara()
{
    // The order matters: recusa() searches for terminal_.caixa in tables that registraTerminal()
    // has numbered the terminal for and opened.
    registraTerminal();
    return recusa();
}

void InicializaPDV::registraTerminal()
{
    TDatacliente &dm = *datacliente_;

    ConfCaixa confCaixa = ConfCaixa::inFolder(pasta_);
    terminal_ = numeroDoTerminal(dm.IBDolvero, confCaixa, gravado_);
    dm.defineTerminal(terminal_);

    processaMensagens();
    // The namespace has to be written out: inside the class the plain name finds the member
    // function, which takes no arguments.
    dolvero::registraTerminal(dm.IBDolvero, terminal_);
    dm.TBCadKSAut.atualiza();

    // recusa() and abreJanelas() search and read these three tables without opening them.
    dm.TBKS_Aut.abre();
    dm.TBPadrao.abre();
    dm.TBFuncionarios.abre();
}

// The first test that fails gives the message, so the order decides what the operator reads when
// several things are missing. An empty text means no refusal.
QString InicializaPDV::recusa() const
{
    TDatacliente &dm = *datacliente_;

    if (!dm.TBKS_Aut.localiza(QStringLiteral("CAIXA"), std::int64_t(terminal_.caixa)))
        return QStringLiteral("O número de registro deste terminal de venda não foi cadastrado!!!");

    if (dm.TBFuncionarios.vazia())
        return QStringLiteral("Nenhum usuário foi cadastrado!!!");

    const fb::Row *padrao = dm.TBPadrao.linhaAtual();
    // A missing TBPadrao row is treated like an inventory never confirmed; past this test padrao
    // is known not to be null.
    if (!padrao || fb::isEmptyDate(padrao->date(QStringLiteral("DATACONFIRMACAOESTOQUE"))))
        return QStringLiteral("Você deve fazer o inventário inicial de estoque no retaguarda antes de realizar as vendas!!!");

    if (dadosObrigatoriosEmBranco(padrao))
        return QStringLiteral("Dados de preenchimento obrigatório estão em branco ou não foram importados da base do "
                              "servidor por este terminal de venda!!!");
    return {};
}

void InicializaPDV::abreJanelas()
{
    TDatacliente &dm = *datacliente_;

    RegistraFormulariosPDV();
    pdv_ = new TPDV(dm);
    // Closing the sale screen therefore destroys it, and main() quits the program on that
    // destroyed signal.
    pdv_->setAttribute(Qt::WA_DeleteOnClose);

    const fb::Row *terminal = dm.TBKS_Aut.linhaAtual();
    // The parameter is set before the table is opened, so that the session looked for is the one
    // of this terminal.
    dm.TBSessaoCaixa.parametro(QStringLiteral("TERMINAL"), terminal ? (*terminal)[QStringLiteral("CAIXA")] : fb::Value{});
    dm.TBSessaoCaixa.abre();
    if (const fb::Row *sessao = dm.TBSessaoCaixa.linhaAtual()) {
        // The open till session's operator carries on; one who is no longer
        // an employee has to log in.
        const std::optional<std::int64_t> operador = sessao->integer(QStringLiteral("OPERADOR"));
        // A session with a null OPERADOR falls through to the login too. A successful localiza
        // makes the employee's row the current one, which is why linhaAtual() can be dereferenced
        // next.
        if (operador && dm.TBFuncionarios.localiza(QStringLiteral("CODIGO"), *operador)) {
            dm.iniciaSessao(UsuarioSessao::deLinha(*dm.TBFuncionarios.linhaAtual()));
            pdv_->show();
            resultado_ = Resultado::TelaDeVenda;
            return;
        }
    }

    // Reached both without an open session and with an operator who was not found; pdv_ exists by
    // now but has not been shown.
    login_ = new TPasswordDlg(dm, TPasswordDlg::Programa::PontoDeVenda, pdv_);
    login_->setAttribute(Qt::WA_DeleteOnClose);
    login_->show();
    login_->repaint();
    resultado_ = Resultado::Login;
}

} // namespace dolvero::pos
