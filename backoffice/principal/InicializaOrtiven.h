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

namespace dolvero::retaguarda {

class TDatacliente;
class TF_Menu;

// The start-up of the back office, in the shape both programs share
// (InicioPrograma): one copy of the program per folder, the splash, the
// connection to the database as the application user (created when it is
// missing), the terminal's number and registration, the formats, and then the
// login dialog over the still hidden main window.
//
// The object keeps what the start-up made (the lock, the data module, the
// windows) for as long as the program runs.
class InicializaOrtiven : public InicioPrograma
{
public:
    enum class Resultado {
        Encerrado, // a message was shown (or the end was asked for) and the program ends
        Login,     // the login dialog is shown over the hidden main window
    };

    static const QString NomeTrava; // "Ortiven.lock"

    explicit InicializaOrtiven(QString pastaPrograma = programFolder());
    ~InicializaOrtiven() override;

    Resultado run();

    TDatacliente *datacliente() const { return datacliente_.get(); }
    // The main window: made hidden, shown by the login; it deletes itself
    // when it closes.
    TF_Menu *menu() const;
    TPasswordDlg *login() const;
    // The terminal number and its registration key ("S" + number).
    int caixa() const { return terminal_.caixa; }
    const QString &registro() const { return terminal_.registro; }

private:
    QString nomePrograma() const override;
    QWidget *criaSplash() override;
    bool conecta() override;
    // The terminal's number and registration, and the server's date.
    QString prepara() override;
    void abreJanelas() override;
    void desconecta() override;

    std::unique_ptr<TDatacliente> datacliente_;
    QPointer<TF_Menu> menu_;
    QPointer<TPasswordDlg> login_;
    Terminal terminal_;
};

} // namespace dolvero::retaguarda
