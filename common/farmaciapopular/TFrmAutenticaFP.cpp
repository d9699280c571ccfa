/*
 * Runs the identification window by movements of the focus, without buttons. The event filter on
 * both fields turns ENTER into a focus change, and a focus loss into the exit routine of the field
 * being left. The user field's exit formats a CPF or looks up an employee and fills both fields;
 * the password field's exit checks both, copies them to Usuario and Senha and accepts. saindo_ and
 * fechando_ keep these exits from setting each other off or running while the window closes.
 */
#include "common/farmaciapopular/TFrmAutenticaFP.h"

#include "common/dados/DefinicaoConsulta.h"
#include "common/dados/ModuloDados.h"
#include "common/texto/TextLayout.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/HandlerGuard.h"

#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <limits>

namespace dolvero::farmaciapopular {

const QString TFrmAutenticaFP::CodigoNaoCadastrado = QStringLiteral("Código de Funcionário não cadastrado!!!");
const QString TFrmAutenticaFP::UsuarioEmBranco = QStringLiteral("O usuário não pode estar em branco!!!");
const QString TFrmAutenticaFP::SenhaEmBranco = QStringLiteral("A senha não pode estar em branco!!!");

QString TFrmAutenticaFP::semCpf(const QString &nome)
{
    return QStringLiteral("O vendedor(a) ") + nome
         + QStringLiteral(" não tem CPF cadastrado no sistema. Para cadastrar, acesse o menu CADASTRO/FUNCIONÁRIOS no"
                          " programa BREVATINA (retaguarda). Caso não queira cadastrar, digite o CPF em vez do código"
                          " do vendedor.");
}

namespace {

// The employee of a code, with the service's password of that employee.
const DefinicaoConsulta FuncionarioFP{
    .nome = "QFuncionario", .selecao = "SELECT NOME, CPF, SENHAFARMACIAPOPULAR FROM FUNCIONARIOS",
    .where = {"WHERE CODIGO = :CODIGO"}};

// 11 digits as a CPF: 123.456.789-09.
QString comoCpf(const QString &digitos)
{
    return digitos.left(3) + u'.' + digitos.mid(3, 3) + u'.' + digitos.mid(6, 3) + u'-' + digitos.mid(9, 2);
}

} // namespace

TFrmAutenticaFP::TFrmAutenticaFP(ModuloDados &dm, QWidget *parent)
    : QDialog(parent)
    , QFuncionario(dm.cria(FuncionarioFP, *this))
{
    setObjectName(QStringLiteral("TFrmAutenticaFP"));
    makeBorderless(*this);

    // The maroon panel.
    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    paintPanel(*painel, QColor(0x80, 0, 0), Qt::white);
    Label1 = new QLabel(QStringLiteral("CPF ou Código do Usuário"), painel);
    EdtUsuario = new QLineEdit(painel);
    EdtUsuario->setObjectName(QStringLiteral("EdtUsuario"));
    Label1->setBuddy(EdtUsuario);
    Label2 = new QLabel(QStringLiteral("Senha do Usuário"), painel);
    EdtSenha = new QLineEdit(painel);
    EdtSenha->setObjectName(QStringLiteral("EdtSenha"));
    EdtSenha->setEchoMode(QLineEdit::Password);
    EdtSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    Label2->setBuddy(EdtSenha);

    auto *campos = new QVBoxLayout(painel);
    campos->addWidget(Label1);
    campos->addWidget(EdtUsuario);
    campos->addWidget(Label2);
    campos->addWidget(EdtSenha);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(painel);
    resize(320, 150);

    for (QLineEdit *campo : {EdtUsuario, EdtSenha})
        campo->installEventFilter(this);
    EdtUsuario->setFocus(Qt::OtherFocusReason);
}

bool TFrmAutenticaFP::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != EdtUsuario && watched != EdtSenha)
        return QDialog::eventFilter(watched, event);
    // The key only moves the focus; the focus loss that follows comes back through this filter and
    // does the checking. Returning true keeps ENTER from any further handling.
    if (event->type() == QEvent::KeyPress && ehEnter(static_cast<QKeyEvent *>(event)->key())) {
        AvancaComEnter::proximoControle(*this);
        return true;
    }
    if (event->type() == QEvent::FocusOut && !saindo_ && !fechando_) {
        // Switching to another program or opening a context menu also takes the focus away, and
        // must neither look up a code nor close the window.
        const auto motivo = static_cast<QFocusEvent *>(event)->reason();
        // Only when the focus goes to another control of the window.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            // A refusal gives the focus back, which makes the other field lose it: without the
            // flag, an unknown code could be followed at once by the complaint about a blank
            // password.
            saindo_ = true;
            guardHandler(this, [&] { watched == EdtUsuario ? EdtUsuarioExit() : EdtSenhaExit(); });
            saindo_ = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmAutenticaFP::EdtUsuarioExit()
{
    const QString digitos = text::ExtraiNumero(EdtUsuario->text());
    // Eleven digits are accepted without a lookup, so a password already typed stays as it is.
    if (digitos.size() == 11) {
        EdtUsuario->setText(comoCpf(digitos));
        return;
    }
    // Anything else is an employee's code; what is no code is 0, which no
    // employee has.
    bool numero = false;
    qint64 codigo = digitos.toLongLong(&numero);
    // Conversion fails for an empty text or one too long for 64 bits; 3000000000 converts but
    // exceeds 2147483647. All of these search for code 0 and end as not registered.
    if (!numero || codigo > std::numeric_limits<qint32>::max())
        codigo = 0;
    QFuncionario.fecha();
    QFuncionario.parametro(QStringLiteral("CODIGO"), std::int64_t(codigo));
    QFuncionario.abre();
    const fb::Row *funcionario = QFuncionario.linhaAtual();
    // The refusal is put together while the row can still be read, since semCpf needs the name,
    // and shown after the query is closed, so that no query stays open while the notice waits.
    QString recusa;
    if (!funcionario) {
        recusa = CodigoNaoCadastrado;
    } else if (funcionario->string(QStringLiteral("CPF")).trimmed().isEmpty()) {
        recusa = semCpf(funcionario->string(QStringLiteral("NOME")));
    }
    if (!recusa.isEmpty()) {
        QFuncionario.fecha();
        showNotice(recusa);
        EdtUsuario->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString cpf = funcionario->string(QStringLiteral("CPF")).trimmed();
    const QString digitosCpf = text::ExtraiNumero(cpf);
    EdtUsuario->setText(digitosCpf.size() == 11 ? comoCpf(digitosCpf) : cpf);
    // The employee's own password for the service, beside the employee's CPF.
    EdtSenha->setText(funcionario->string(QStringLiteral("SENHAFARMACIAPOPULAR")));
    QFuncionario.fecha();
}

void TFrmAutenticaFP::EdtSenhaExit()
{
    if (EdtUsuario->text().trimmed().isEmpty()) {
        showNotice(UsuarioEmBranco);
        EdtUsuario->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Unlike the user, the password is not trimmed: spaces count as a password and are given back
    // as typed.
    if (EdtSenha->text().isEmpty()) {
        showNotice(SenhaEmBranco);
        EdtSenha->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Both are filled before accept, which goes through done; there they survive only an accepted
    // result.
    Usuario = EdtUsuario->text();
    Senha = EdtSenha->text();
    accept();
}

void TFrmAutenticaFP::done(int resultado)
{
    // Set before QDialog::done hides the window, because the focus lost then would run a field's
    // exit even on cancelling. It stays set, so one instance serves one showing.
    fechando_ = true;
    if (resultado != QDialog::Accepted) {
        // ESC: nothing is given back.
        Usuario.clear();
        Senha.clear();
    }
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

} // namespace dolvero::farmaciapopular
