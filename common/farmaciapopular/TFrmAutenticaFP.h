#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

namespace dolvero {

class Consulta;
class ModuloDados;

namespace farmaciapopular {

// The salesperson's identification for the Farmácia Popular web service, in
// both programs: the CPF, or the employee's code, and the password for the
// service. Shown modally; Usuario and Senha are what it gives back (both
// empty when it was cancelled with ESC).
//
// - ENTER moves to the other field.
// - Leaving "CPF ou Código do Usuário": 11 digits are rewritten as a CPF
//   (123.456.789-09); any other text is taken as an employee's code, whose
//   CPF, in that form, takes its place, and whose own service password
//   (FUNCIONARIOS.SENHAFARMACIAPOPULAR) fills "Senha do Usuário". An unknown
//   code, or an employee without a CPF, is refused and the field keeps the
//   focus.
// - Leaving "Senha do Usuário" with both fields filled gives them back and
//   closes the window as accepted.
// The caller sends the digits of Usuario, and Senha as it is.
class TFrmAutenticaFP : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmAutenticaFP(ModuloDados &dm, QWidget *parent = nullptr);

    static const QString CodigoNaoCadastrado; // "Código de Funcionário não cadastrado!!!"
    static const QString UsuarioEmBranco;     // "O usuário não pode estar em branco!!!"
    static const QString SenhaEmBranco;       // "A senha não pode estar em branco!!!"
    // The refusal of an employee without a CPF.
    static QString semCpf(const QString &nome);

    // What the window gives back: the identification as the field shows it,
    // and the password.
    QString Usuario;
    QString Senha;

    QLabel *Label1;      // "CPF ou Código do Usuário"
    QLineEdit *EdtUsuario;
    QLabel *Label2;      // "Senha do Usuário"
    QLineEdit *EdtSenha; // shows "*" for each character

    // SELECT NOME, CPF, SENHAFARMACIAPOPULAR FROM FUNCIONARIOS WHERE CODIGO = :CODIGO
    Consulta &QFuncionario;

    void done(int resultado) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void EdtUsuarioExit();
    void EdtSenhaExit();

    // While a field's exit runs (its messages, the focus it gives back),
    // the other field's exit does not.
    bool saindo_ = false;
    bool fechando_ = false;
};

} // namespace farmaciapopular
} // namespace dolvero
