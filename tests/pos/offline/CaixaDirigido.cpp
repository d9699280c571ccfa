// A checkout as a process of its own, for the test that kills it: the real
// start-up (InicializaPDV, with the program's own reachability test) in the
// folder of DOLVERO_DIR, then cash sales typed by keys on the sale screen,
// one after the other, until it is killed.
//
//   caixa_dirigido --primeira K
//
// Sale k sells k units of 789100 and one of 7891000100103, paid in cash with
// the exact amount, so that each sale can be told apart in the database.
// The operator's password is "op99". What it does goes to standard output,
// one line each, as it does it, so that the test chooses where it kills by
// how far the checkout has come, whatever the machine's speed:
//   JANELA <class>         a window is shown (the stages of the start-up)
//   PRONTO                 the sale screen is up
//   INICIO <k>             sale k is about to be typed
//   PASSO <k> <n>          step n (1 to 11) of sale k is about to be taken:
//                          the keys of its items, then of its payment, the
//                          last ones record it
//   GRAVADA <k>            sale k was recorded and the screen is idle again
//   MENSAGEM <text>        a message box or message panel
//   FIM <reason>           the program ended by itself

#include "common/configuracao/ProgramPaths.h"
#include "common/dinheiro/Money.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/DolveroApplication.h"
#include "common/processo/Wait.h"
#include "pos/dialogos/TFrmMensagem.h"
#include "pos/dialogos/TSenhaGerente.h"
#include "pos/principal/InicializaPDV.h"
#include "pos/venda/TPDV.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextStream>

#include <functional>
#include <iterator>

using namespace dolvero;
using namespace dolvero::pos;

// The steps of a sale (PASSO), the last of which records it.
constexpr int PassosDaVenda = 11;

namespace {

void escreve(const QString &linha)
{
    static QTextStream saida(stdout);
    saida << linha << '\n';
    saida.flush();
}

void tecla(QWidget &janela, Qt::Key tecla)
{
    QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : &janela;
    QTest::keyClick(alvo, tecla);
}

// Tells each window as it is shown.
class Janelas : public QObject
{
protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show && objeto->isWidgetType() && static_cast<QWidget *>(objeto)->isWindow())
            escreve(QStringLiteral("JANELA ") + QString::fromLatin1(objeto->metaObject()->className()));
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    DolveroApplication app(argc, argv);
    QCommandLineParser linha;
    linha.addOption(QCommandLineOption(QStringLiteral("primeira"), {}, QStringLiteral("k"), QStringLiteral("1")));
    linha.process(app);
    int venda = linha.value(QStringLiteral("primeira")).toInt();

    // The splash's pause is not waited for.
    Wait::setPauser([](int) {});
    DialogHost::ScopedAnswers respostas(
        [](const MessageRequest &pedido) {
            escreve(QStringLiteral("MENSAGEM ") + QString(pedido.text).replace(u'\n', u' '));
            return pedido.buttons.front();
        },
        [](QDialog &form) {
            if (auto *senha = qobject_cast<TSenhaGerente *>(&form)) {
                QTest::keyClicks(senha->Edit1, senha->modo() == TSenhaGerente::Modo::Operador ? QStringLiteral("op99")
                                                                                              : QStringLiteral("Gerente1"));
                QTest::keyClick(senha->Edit1, Qt::Key_Return);
            } else if (auto *painel = qobject_cast<TFrmMensagem *>(&form)) {
                escreve(QStringLiteral("MENSAGEM ") + painel->mensagem().replace(u'\n', u' '));
                QTest::keyClick(painel, Qt::Key_Return);
            } else {
                escreve(QStringLiteral("MENSAGEM formulário ") + QString::fromLatin1(form.metaObject()->className()));
                form.reject();
            }
        });

    Janelas janelas;
    app.installEventFilter(&janelas);
    InicializaPDV inicio(programFolder());
    if (inicio.run() != InicializaPDV::Resultado::TelaDeVenda) {
        escreve(QStringLiteral("FIM início"));
        return 3;
    }
    QPointer<TPDV> pdv = inicio.pdv();
    while (pdv && !pdv->TelaPronta)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    // FormShow's own work (the identification files) ends before the keys.
    QCoreApplication::processEvents();
    if (!pdv || !pdv->isVisible()) {
        escreve(QStringLiteral("FIM tela fechada"));
        return 3;
    }
    escreve(QStringLiteral("PRONTO"));

    for (;; ++venda) {
        escreve(QStringLiteral("INICIO %1").arg(venda));
        const Money total = Money::fromRaw(std::int64_t(venda) * 100000 + 123500);
        const std::function<void()> passos[] = {
            [&] { tecla(*pdv, Qt::Key_Return); },
            [&] {
                pdv->Edit1->setFocus();
                QTest::keyClicks(pdv->Edit1, QStringLiteral("%1*789100").arg(venda));
            },
            [&] { QTest::keyClick(pdv->Edit1, Qt::Key_Return); },
            [&] { QTest::keyClicks(pdv->Edit1, QStringLiteral("7891000100103")); },
            [&] { QTest::keyClick(pdv->Edit1, Qt::Key_Return); },
            [&] { tecla(*pdv, Qt::Key_F12); },
            [&] { tecla(*pdv, Qt::Key_F2); },
            [&] {
                pdv->hhfCurrencyEdit1->selectAll();
                QTest::keyClicks(pdv->hhfCurrencyEdit1, total.format(2));
            },
            [&] { tecla(*pdv, Qt::Key_Return); },
            [&] { tecla(*pdv, Qt::Key_Return); },
            [&] { tecla(*pdv, Qt::Key_Return); },
        };
        static_assert(std::size(passos) == PassosDaVenda);
        int numero = 0;
        for (const std::function<void()> &passo : passos) {
            escreve(QStringLiteral("PASSO %1 %2").arg(venda).arg(++numero));
            passo();
        }
        QCoreApplication::processEvents();
        if (!pdv || !pdv->isVisible()) {
            escreve(QStringLiteral("FIM tela fechada"));
            return 3;
        }
        if (!pdv->painelLivre()) {
            escreve(QStringLiteral("FIM venda %1 não gravada").arg(venda));
            return 3;
        }
        escreve(QStringLiteral("GRAVADA %1").arg(venda));
    }
}
