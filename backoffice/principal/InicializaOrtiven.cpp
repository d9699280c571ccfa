/*
 * Fills in the steps that InicioPrograma leaves to each program: the splash, the connection, the
 * terminal's preparation and the windows. conecta makes the data module that prepara and
 * abreJanelas then use without testing it, so it has to succeed before them. The module, the
 * windows and the terminal stay in the object until its destructor runs.
 */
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
#include "common/processo/Shutdown.h"

namespace dolvero::retaguarda {

const QString InicializaOrtiven::NomeTrava = QStringLiteral("Ortiven.lock");

InicializaOrtiven::InicializaOrtiven(QString pastaPrograma)
    : InicioPrograma(std::move(pastaPrograma), NomeTrava)
{
}

// The windows go before the data module because both were built on a reference to it. A window
// that already deleted itself on closing reads as null in its QPointer, and deleting null does
// nothing.
InicializaOrtiven::~InicializaOrtiven()
{
    delete login_.data();
    delete menu_.data();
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
    return inicia() ? Resultado::Login : Resultado::Encerrado;
}

QString InicializaOrtiven::nomePrograma() const
{
    return QStringLiteral("Ortiven");
}

QWidget *InicializaOrtiven::criaSplash()
{
    return new TSplash;
}

void InicializaOrtiven::desconecta()
{
    // The module exists only once conecta has run, so an earlier end of the start-up has nothing
    // to disconnect.
    if (datacliente_)
        datacliente_->Desconecta();
}

bool InicializaOrtiven::conecta()
{
    datacliente_ = std::make_unique<TDatacliente>(pasta_);
    TDatacliente &dm = *datacliente_;
    const ConnectionSettings conexao = DolveroConfig(pasta_).connectionSettings();
    // The settings are given to a closed connection, and only then is it opened.
    dm.Desconecta();
    dm.usaConexao(conexao);
    try {
        dm.ConectaCriandoUsuario();
        return true;
    } catch (const std::exception &) {
        // A failed attempt may leave the connection half made; it is closed before the message
        // waits for the user.
        dm.Desconecta();
    }
    showError(QStringLiteral("Falha na conexão com o Banco de Dados!!!"));
    return false;
}

QString InicializaOrtiven::prepara()
{
    TDatacliente &dm = *datacliente_;

    ConfCaixa confCaixa = ConfCaixa::inFolder(pasta_);
    // Found first, since the registration and the search below both use terminal_.caixa.
    terminal_ = numeroDoTerminal(dm.IBDolvero, confCaixa, confCaixa.idCaixa());
    // When the end of the program was asked for by now, the terminal is not registered and these
    // tables stay unopened.
    if (!Shutdown::requested()) {
        dm.QExec.fecha();
        dm.TBPadrao.abre();
        dm.TBECF.abre();
        dolvero::registraTerminal(dm.IBDolvero, terminal_);
        // Read again after the registration, so that the search by CAIXA sees the table as the
        // registration left it.
        dm.TBKSAut.atualiza();
        dm.TBKSAut.localiza(QStringLiteral("CAIXA"), std::int64_t(terminal_.caixa));
    }
    dm.DataServidor.atualiza();
    return {};
}

void InicializaOrtiven::abreJanelas()
{
    TDatacliente &dm = *datacliente_;
    // Registered before the main window exists, so no menu item can be clicked ahead of its form.
    RegistraFormulariosRetaguarda();

    // The main window ends the program when it closes (main()).
    menu_ = new TF_Menu(dm);
    menu_->setAttribute(Qt::WA_DeleteOnClose);

    login_ = new TPasswordDlg(dm, TPasswordDlg::Programa::Retaguarda, menu_);
    login_->setAttribute(Qt::WA_DeleteOnClose);
    login_->show();
    // Draws the dialog at once rather than at the next turn of the event loop.
    login_->repaint();
}

} // namespace dolvero::retaguarda
