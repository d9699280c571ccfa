#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QKeyEvent;
class QLabel;
class QLineEdit;

namespace dolvero::pos {

// The password prompt ("Senha-Gerente"). In manager mode ('G') it accepts the
// manager's password of the company settings, in operator mode ('O') the
// session user's own password. ENTER in the edit ends it with Ok when the typed
// text is the password, with No otherwise; ESC ends it with Cancel.
class TSenhaGerente : public QDialog
{
    Q_OBJECT

public:
    enum class Modo : char { Gerente = 'G', Operador = 'O' };

    // Gives the stored (hashed) password against which the typed text is
    // checked in the given mode: PADRAO.SENHAGERENTE for the manager, the
    // SENHA of the session user's row of FUNCIONARIOS for the operator.
    using SenhaGuardada = std::function<QString(Modo modo)>;

    explicit TSenhaGerente(SenhaGuardada senhaGuardada, QWidget *parent = nullptr);

    QLabel *Label1;     // "Digite a Senha-Gerente", or the operator's prompt
    QLabel *Label2;     // the operator line (code - name) in operator mode
    QLabel *Label3;     // the optional message, small, on top
    QLineEdit *Edit1;   // the password, masked with "*"

    Modo modo() const { return modo_; }
    void setModo(Modo modo) { modo_ = modo; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Edit1KeyDown(QKeyEvent *event);

    SenhaGuardada senhaGuardada_;
    Modo modo_ = Modo::Gerente;
};

} // namespace dolvero::pos
