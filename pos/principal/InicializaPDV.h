#pragma once

#include "common/configuracao/ProgramPaths.h"
#include "common/inicio/InicioPrograma.h"
#include "common/inicio/Terminal.h"

#include <QPointer>
#include <QString>

#include <memory>

namespace dolvero {
class TPasswordDlg;
}

namespace dolvero::pos {

class IPinger;
class TDatacliente;
class TPDV;

// The start-up of the point of sale, in the shape both programs share
// (InicioPrograma): one copy of the program per folder, the splash, the connection to the database as the application user, the
// terminal's number and registration, the refusals when the data a sale needs
// are missing, and then the sale screen with the operator of the open till
// session or the login dialog over the still hidden sale screen.
//
// The object keeps what the start-up made (the lock, the data module, the
// windows) for as long as the program runs.
class InicializaPDV : public InicioPrograma
{
public:
    enum class Resultado {
        Encerrado,   // a message was shown and the program ends
        TelaDeVenda, // the sale screen is shown; the till session's operator is the user
        Login,       // the login dialog is shown over the hidden sale screen
    };

    static const QString NomeTrava;         // "KelmoPDV.lock"
    static const QString NomeMonitor;       // "MONITOR.LOG"
    static constexpr int TempoPingMs = 5000;

    explicit InicializaPDV(QString pastaPrograma = programFolder());
    ~InicializaPDV() override;

    // The echo used for the reachability test; nullptr: the program's own.
    void setPinger(IPinger *pinger) { pinger_ = pinger; }

    Resultado run();

    TDatacliente *datacliente() const { return datacliente_.get(); }
    TPDV *pdv() const;
    TPasswordDlg *login() const;
    // The terminal number and its registration key ("S" + number).
    int caixa() const { return terminal_.caixa; }
    const QString &registro() const { return terminal_.registro; }

private:
    QString nomePrograma() const override;
    QWidget *criaSplash() override;
    // MONITOR.LOG made empty when it is missing, the data module and its
    // connection (or the switch to the local copy).
    bool conecta() override;
    // The terminal's number and registration, then the refusals.
    QString prepara() override;
    void registraTerminal();
    QString recusa() const;
    // The sale screen with the open session's operator, or the login.
    void abreJanelas() override;
    void desconecta() override;

    IPinger *pinger_ = nullptr;
    std::unique_ptr<TDatacliente> datacliente_;
    // The terminal's number as ConfCaixa.ini held it when the start-up read
    // it, for the switch to the local copy and the registration.
    int gravado_ = 0;
    Resultado resultado_ = Resultado::Encerrado;
    QPointer<TPDV> pdv_;
    QPointer<TPasswordDlg> login_;
    Terminal terminal_;
};

} // namespace dolvero::pos
