#include "backoffice/principal/InicializaOrtiven.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/principal/FormulariosRetaguarda.h"
#include "backoffice/principal/TF_Menu.h"
#include "backoffice/principal/TSplash.h"
#include "common/configuracao/ConfCaixa.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/fb/FbError.h"
#include "common/inicio/Terminal.h"
#include "common/login/TPasswordDlg.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Shutdown.h"
#include "common/processo/Wait.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>

namespace dolvero::retaguarda {

const QString InicializaOrtiven::NomeTrava = QStringLiteral("Ortiven.lock");

namespace {

void processaMensagens()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace

InicializaOrtiven::InicializaOrtiven(QString pastaPrograma)
    : pasta_(withTrailingSlash(pastaPrograma))
    , instancia_(pasta_ + NomeTrava)
{
}

InicializaOrtiven::~InicializaOrtiven()
{
    delete login_.data();
    delete menu_.data();
    delete splash_.data();
    datacliente_.reset();
}

TF_Menu *InicializaOrtiven::menu() const
{
    return menu_.data();
}

TPasswordDlg *InicializaOrtiven::login() const
{
    return login_.data();
}

InicializaOrtiven::Resultado InicializaOrtiven::run()
{
    try {
        return executa();
    } catch (const std::exception &erro) {
        // Anything the steps did not foresee (a terminal number that cannot
        // be kept, a failing statement) ends the start-up with its text.
        if (datacliente_)
            datacliente_->Desconecta();
        showError(exceptionText(erro));
    }
    delete splash_.data();
    return Resultado::Encerrado;
}

InicializaOrtiven::Resultado InicializaOrtiven::executa()
{
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Ortiven"));

    if (!instancia_.adquire()) {
        showNotice(QStringLiteral("O programa já está aberto !!!"));
        return Resultado::Encerrado;
    }

    splash_ = new TSplash;
    splash_->show();
    splash_->repaint();
    processaMensagens();

    datacliente_ = std::make_unique<TDatacliente>(pasta_);

    if (!conecta()) {
        delete splash_.data();
        return Resultado::Encerrado;
    }

    registraTerminal();

    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TDatacliente &dm = *datacliente_;
    dm.DataServidor.atualiza();

    Wait::pause(PausaSplashMs);
    if (splash_)
        splash_->close();
    processaMensagens();

    // A SIGTERM or SIGINT read during the pause ends the program here,
    // before any window is made.
    if (Shutdown::requested())
        return Resultado::Encerrado;
    abreJanelas();
    return Resultado::Login;
}

bool InicializaOrtiven::conecta()
{
    TDatacliente &dm = *datacliente_;
    const ConnectionSettings conexao = DolveroConfig(pasta_).connectionSettings();
    dm.Desconecta();
    dm.usaConexao(conexao);
    try {
        dm.ConectaCriandoUsuario();
        return true;
    } catch (const std::exception &) {
        dm.Desconecta();
    }
    showError(QStringLiteral("Falha na conexão com o Banco de Dados!!!"));
    return false;
}

void InicializaOrtiven::registraTerminal()
{
    TDatacliente &dm = *datacliente_;

    ConfCaixa confCaixa = ConfCaixa::inFolder(pasta_);
    terminal_ = numeroDoTerminal(dm.IBDolvero, confCaixa, confCaixa.idCaixa());
    if (Shutdown::requested())
        return;

    dm.QExec.fecha();
    dm.TBPadrao.abre();
    dm.TBECF.abre();
    dolvero::registraTerminal(dm.IBDolvero, terminal_);
    dm.TBKSAut.atualiza();
    dm.TBKSAut.localiza(QStringLiteral("CAIXA"), std::int64_t(terminal_.caixa));
}

void InicializaOrtiven::abreJanelas()
{
    TDatacliente &dm = *datacliente_;
    RegistraFormulariosRetaguarda();

    // The main window ends the program when it closes (main()).
    menu_ = new TF_Menu(dm);
    menu_->setAttribute(Qt::WA_DeleteOnClose);

    login_ = new TPasswordDlg(dm, TPasswordDlg::Programa::Retaguarda, menu_);
    login_->setAttribute(Qt::WA_DeleteOnClose);
    login_->show();
    login_->repaint();
}

} // namespace dolvero::retaguarda
