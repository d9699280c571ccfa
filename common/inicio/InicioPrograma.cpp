#include "common/inicio/InicioPrograma.h"

#include "common/configuracao/ProgramPaths.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Shutdown.h"
#include "common/processo/Wait.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>

namespace dolvero {

InicioPrograma::InicioPrograma(QString pastaPrograma, const QString &nomeTrava)
    : pasta_(withTrailingSlash(pastaPrograma))
    , instancia_(pasta_ + nomeTrava)
{
}

InicioPrograma::~InicioPrograma()
{
    fechaSplash();
}

void InicioPrograma::processaMensagens()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void InicioPrograma::fechaSplash()
{
    delete splash_.data();
}

bool InicioPrograma::inicia()
{
    try {
        if (executa())
            return true;
    } catch (const std::exception &erro) {
        // Anything the steps did not foresee (a terminal number that cannot
        // be kept, a failing statement) ends the start-up with its text.
        desconecta();
        showError(exceptionText(erro));
    }
    fechaSplash();
    return false;
}

bool InicioPrograma::executa()
{
    QGuiApplication::setApplicationDisplayName(nomePrograma());

    if (!instancia_.adquire()) {
        showNotice(QStringLiteral("O programa já está aberto !!!"));
        return false;
    }

    splash_ = criaSplash();
    splash_->show();
    splash_->repaint();
    processaMensagens();

    if (!conecta())
        return false;

    const QString recusa = prepara();
    if (!recusa.isEmpty()) {
        showNotice(recusa);
        return false;
    }

    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Wait::pause(PausaSplashMs);
    if (splash_)
        splash_->close();
    processaMensagens();

    // A SIGTERM or SIGINT read during the pause ends the program here,
    // before any window is made.
    if (Shutdown::requested())
        return false;
    abreJanelas();
    return true;
}

} // namespace dolvero
