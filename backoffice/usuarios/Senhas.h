#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

// The longest password the employee and manager password dialogs take: the
// first password, its change and the manager's, so that a password set in
// one can always be typed in the others.
inline constexpr int TamanhoMaximoSenha = 10;

// Whether a typed text is the password of a stored value (a salted hash,
// common/seguranca). A blank stored value is no password at all: only an
// empty text matches it.
bool senhaConfere(const QString &digitada, const QString &guardada);

// The stored password of a column of the dataset's current row; NULL is
// the empty text.
QString senhaGuardada(const Consulta &dados, const QString &coluna);

// Posts the hash of `senha` into that column, the row put into edit when it
// was not; a failed post drops the edit it began and raises. False when the
// post was refused by the dataset's BeforePost (which has told why): nothing
// was written.
bool gravaSenha(Consulta &dados, const QString &coluna, const QString &senha);

// A masked password edit of those dialogs, with the limit above.
QLineEdit *editSenha(QWidget *dono, const char *nome);

} // namespace dolvero::retaguarda
