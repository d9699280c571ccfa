#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace dolvero::retaguarda {

// The longest password the employee and manager password dialogs take: the
// first password, its change and the manager's, so that a password set in
// one can always be typed in the others.
inline constexpr int TamanhoMaximoSenha = 10;

// Whether a typed text is the password of a stored value (a salted hash,
// common/security). A blank stored value is no password at all: only an
// empty text matches it.
bool senhaConfere(const QString &digitada, const QString &guardada);

// A masked password edit of those dialogs, with the limit above.
QLineEdit *editSenha(QWidget *dono, const char *nome);

} // namespace dolvero::retaguarda
