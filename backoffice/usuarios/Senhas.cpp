/*
 * Password handling shared by the dialogs: reads a stored hash from a dataset column, checks typed
 * text against it, writes a new hash back and builds the masked edit they use.
 */
#include "backoffice/usuarios/Senhas.h"

#include "common/consulta/Consulta.h"
#include "common/seguranca/Password.h"

#include <QLineEdit>

namespace dolvero::retaguarda {

bool senhaConfere(const QString &digitada, const QString &guardada)
{
    if (guardada.trimmed().isEmpty())
        return digitada.isEmpty();
    return verifyPassword(digitada, guardada);
}

QString senhaGuardada(const Consulta &dados, const QString &coluna)
{
    const fb::Value &senha = dados.campo(coluna);
    return fb::isNull(senha) ? QString() : fb::toText(senha).value_or(QString());
}

bool gravaSenha(Consulta &dados, const QString &coluna, const QString &senha)
{
    // Remembered so that a failure cancels only an edit begun here; a row the caller was already
    // editing keeps its pending changes.
    const bool jaEditava = dados.editando();
    if (!jaEditava)
        dados.edita();
    try {
        dados.setCampo(coluna, hashPassword(senha));
        return dados.grava();
    } catch (...) {
        if (!jaEditava)
            dados.cancela();
        throw;
    }
}

QLineEdit *editSenha(QWidget *dono, const char *nome)
{
    auto *edit = new QLineEdit(dono);
    edit->setObjectName(QLatin1String(nome));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(TamanhoMaximoSenha);
    return edit;
}

} // namespace dolvero::retaguarda
