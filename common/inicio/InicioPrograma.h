#pragma once

#include "common/inicio/InstanciaUnica.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace dolvero {

// The start-up both programs share, each giving its own steps:
// - the program's name for its windows, and one copy of the program per
//   folder ("O programa já está aberto !!!" and the end otherwise);
// - its splash, shown while the rest runs;
// - conecta(): the program makes its data module and connects it; false ends
//   the start-up (the step has told why);
// - prepara(): the terminal, its registration and the program's checks; a
//   text ends the start-up, shown as a notice;
// - the splash's pause (PausaSplashMs), the Brazilian formats, the splash
//   closed; an end asked for (SIGTERM, SIGINT) by then ends the start-up
//   before any window is made;
// - abreJanelas(): the program's windows.
// Anything a step raises ends the start-up with its text, the connection
// closed (desconecta()). The splash is gone whenever the start-up ends.
class InicioPrograma
{
public:
    static constexpr int PausaSplashMs = 2500;

    InicioPrograma(const InicioPrograma &) = delete;
    InicioPrograma &operator=(const InicioPrograma &) = delete;

protected:
    // `pastaPrograma` gets its trailing separator; `nomeTrava` is the lock
    // file of the copy in that folder.
    InicioPrograma(QString pastaPrograma, const QString &nomeTrava);
    virtual ~InicioPrograma();

    // Runs the steps; true once abreJanelas() has run whole.
    bool inicia();

    virtual QString nomePrograma() const = 0;
    virtual QWidget *criaSplash() = 0;
    virtual bool conecta() = 0;
    virtual QString prepara() = 0;
    virtual void abreJanelas() = 0;
    virtual void desconecta() = 0;

    // Lets the event loop run what is pending (when there is an application).
    static void processaMensagens();

    const QString pasta_;

private:
    bool executa();
    void fechaSplash();

    InstanciaUnica instancia_;
    QPointer<QWidget> splash_;
};

} // namespace dolvero
