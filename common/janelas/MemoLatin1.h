#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringView>

#include <optional>

namespace dolvero {

// A memo whose text goes to a Latin-1 column: a character that Latin-1
// cannot hold is refused where it comes in, typed, composed, pasted or
// dropped, with MensagemRecusa naming it ("O caractere "Ω" não pode ser
// gravado!!!"), and nothing of that input is taken; the rest of the text
// stays as it was. (Text the program sets itself is not checked.)
class MemoLatin1 : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit MemoLatin1(QWidget *parent = nullptr);

    // "O caractere "%1" não pode ser gravado!!!"
    static QString MensagemRecusa(const QString &caractere);

    // The first character of the text that Latin-1 cannot hold (a whole
    // character, both halves of a surrogate pair); none when it can hold
    // them all.
    static std::optional<QString> caractereRecusado(QStringView texto);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // False, after the message, when the text holds a refused character.
    bool aceita(QStringView texto);
};

} // namespace dolvero
