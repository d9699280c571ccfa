#pragma once

#include "common/login/DadosLogin.h"
#include "common/login/UsuarioSessao.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dolvero {

// The login of both programs ("Senha de Acesso ao Sistema"). It lists the
// employees allowed into the program, checks the chosen one's password and
// expiry and, on success, makes that employee the session user and shows the
// program's main window. Shown modeless over the still hidden main window;
// closing it without a login closes the main window, which ends the program.
class TPasswordDlg : public QDialog
{
    Q_OBJECT

public:
    enum class Programa { Retaguarda, PontoDeVenda };

    // The employees that may log in to each program: the WHERE lines of the
    // employee query while the dialog is open.
    static QStringList filtroFuncionarios(Programa programa);

    TPasswordDlg(DadosLogin &dados, Programa programa, QWidget *janelaPrincipal, QWidget *parent = nullptr);

    QLabel *Label1;        // "Entre com a Senha de Acesso ao Sistema"
    QLabel *Label2;        // "Nome de Usuário"
    QLabel *Label3;        // "Senha"
    QComboBox *DBLookupComboBox1; // the employees' names
    QLineEdit *edit1;      // the password, masked with "*"
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

    bool logado() const { return logado_; }
    // The employee who logged in.
    const std::optional<UsuarioSessao> &usuario() const { return usuario_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // ESC, the window's close box and close() while shown end here.
    void reject() override;

private:
    struct Funcionario
    {
        UsuarioSessao usuario;
        QString senha;                // stored hash
        std::optional<QDateTime> expiracao;
    };

    void FormCreate();
    void OKBtnClick();
    void CancelBtnClick();
    void FormClose();
    bool FormKeyDown(QObject *alvo, QKeyEvent *event);
    void edit1Enter();
    void edit1Exit();
    void recusa(const QString &mensagem);

    DadosLogin &dados_;
    Programa programa_;
    QPointer<QWidget> janelaPrincipal_;
    std::vector<Funcionario> funcionarios_;
    std::optional<UsuarioSessao> usuario_;
    bool logado_ = false;
    bool fechado_ = false;
};

} // namespace dolvero
