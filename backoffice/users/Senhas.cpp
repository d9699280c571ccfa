/*
 * Checks typed passwords against stored ones and builds the masked edits they are typed in.
 */
#include "backoffice/users/Senhas.h"

#include "common/security/Password.h"

#include <QLineEdit>

namespace dolvero::retaguarda {

bool senhaConfere(const QString &digitada, const QString &guardada)
{
    // Only the stored text is trimmed: against a blank one, a typed space does not match.
    if (guardada.trimmed().isEmpty())
        return digitada.isEmpty();
    return verifyPassword(digitada, guardada);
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
