#include "common/janelas/MemoLatin1.h"
#include "tests/common/janelas/DialogTesting.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

using namespace dolvero;
using dolvero::test::MessageRecorder;

namespace {

// A character Latin-1 cannot hold is refused however it comes in, named in
// the message; what came with it in the same input is not taken either, and
// the text typed before stays.
TEST(MemoLatin1, ACharacterLatin1CannotHoldIsRefusedWhereverItComesIn)
{
    MemoLatin1 memo;
    memo.show();
    memo.setFocus();
    MessageRecorder mensagens;
    DialogHost::ScopedAnswers respostas(mensagens.answerer());

    test::digitaTexto(&memo, QStringLiteral("Ação "));
    test::digitaTexto(&memo, QStringLiteral("€"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Ação "));

    auto *colado = new QMimeData;
    colado->setText(QStringLiteral("lote 7 – ok"));
    QApplication::clipboard()->setMimeData(colado);
    memo.paste();
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Ação "));

    QInputMethodEvent composto(QString(), {});
    composto.setCommitString(QStringLiteral("a😀"));
    QCoreApplication::sendEvent(&memo, &composto);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Ação "));

    EXPECT_EQ(mensagens.texts(),
              (QStringList{MemoLatin1::MensagemRecusa(QStringLiteral("€")), MemoLatin1::MensagemRecusa(QStringLiteral("–")),
                           MemoLatin1::MensagemRecusa(QStringLiteral("😀"))}));

    // What Latin-1 holds passes every way.
    QApplication::clipboard()->setText(QStringLiteral("nº 5, ½ caixa"));
    memo.paste();
    QInputMethodEvent aceito(QString(), {});
    aceito.setCommitString(QStringLiteral("ü"));
    QCoreApplication::sendEvent(&memo, &aceito);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Ação nº 5, ½ caixaü"));
    EXPECT_EQ(mensagens.asked.size(), 3u);
}

} // namespace
