/*
 * Checks each piece of text on its way into the memo and passes it to QPlainTextEdit only when all
 * of it fits Latin-1. The three overridden handlers differ in where the text comes from, and all
 * ask aceita(), which shows the refusal itself.
 */
#include "common/janelas/MemoLatin1.h"

#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "common/texto/Latin1.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace dolvero {

MemoLatin1::MemoLatin1(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

QString MemoLatin1::MensagemRecusa(const QString &caractere)
{
    return QStringLiteral("O caractere \"%1\" não pode ser gravado!!!").arg(caractere);
}

std::optional<QString> MemoLatin1::caractereRecusado(QStringView texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // A surrogate pair is tested as one character. With a pair at i = 0, tamanho is 2, i
        // becomes 1 below and the loop goes on at 2. A high surrogate at the very end counts
        // alone.
        const qsizetype tamanho = texto[i].isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        const QStringView caractere = texto.mid(i, tamanho);
        if (!encodeLatin1(caractere))
            return caractere.toString();
        i += tamanho - 1;
    }
    return std::nullopt;
}

bool MemoLatin1::aceita(QStringView texto)
{
    const std::optional<QString> recusado = caractereRecusado(texto);
    if (!recusado)
        return true;
    // Guarded because aceita() runs inside event handlers; if the notice fails, the text is still
    // refused.
    guardHandler(this, [&] { showNotice(MensagemRecusa(*recusado)); });
    return false;
}

void MemoLatin1::keyPressEvent(QKeyEvent *event)
{
    // Keys that carry no text, such as the arrows, give an empty string, which passes.
    if (!aceita(event->text())) {
        // Accepted so that the refused key does not travel on to the parent widget.
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoLatin1::inputMethodEvent(QInputMethodEvent *event)
{
    if (!aceita(event->commitString())) {
        // What is being composed goes with the refused text.
        QInputMethodEvent vazio;
        QPlainTextEdit::inputMethodEvent(&vazio);
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void MemoLatin1::insertFromMimeData(const QMimeData *source)
{
    if (source && source->hasText() && !aceita(source->text()))
        return;
    QPlainTextEdit::insertFromMimeData(source);
}

} // namespace dolvero
