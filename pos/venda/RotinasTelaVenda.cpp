/*
 * Supports the sale screen with three independent jobs: emptying the keyboard queue, building a
 * receipt's delivery text from the sale's blackboard, and printing lines on the receipt printer.
 * Printing takes one of two routes, the data module's report or raw bytes to a port, chosen from
 * the configuration at each call. On the raw route a printing failure becomes a message on the
 * screen; the caller gets no answer about it.
 */
#include "pos/venda/RotinasTelaVenda.h"

#include "common/configuracao/DolveroConfig.h"
#include "common/impressora/PortReadiness.h"
#include "common/impressora/PrintingError.h"
#include "common/impressora/RawPort.h"
#include "common/texto/Latin1.h"
#include "common/janelas/DialogHost.h"
#include "common/processo/Wait.h"
#include "pos/dados/TDatacliente.h"
#include "pos/venda/QuadroVenda.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace dolvero::pos {

namespace {

// Swallows every keystroke delivered while it is installed.
class EngoleTeclas : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
        }
    }
};

const QString ErroImpressao = QStringLiteral("Erro na impressão do texto.");

} // namespace

void LimpaBuffer() noexcept
{
    // The function is noexcept, so an exception escaping from here would end the program.
    try {
        QCoreApplication *aplicacao = QCoreApplication::instance();
        if (!aplicacao)
            return;
        // A null receiver removes the queued events of that type for all objects, not just one.
        QCoreApplication::removePostedEvents(nullptr, QEvent::KeyPress);
        QCoreApplication::removePostedEvents(nullptr, QEvent::KeyRelease);
        // What the window system has not handed over yet arrives now and
        // stops at the filter.
        EngoleTeclas filtro;
        aplicacao->installEventFilter(&filtro);
        // Events other than keystrokes are delivered normally, so timers and slots can run inside
        // this call.
        QCoreApplication::processEvents();
        aplicacao->removeEventFilter(&filtro);
    } catch (...) {
        // Keystrokes left over are no reason to stop.
    }
}

QString LocalEntrega(const QuadroVenda &quadro, Money valor)
{
    QString texto;
    for (const QuadroVenda::ChaveTexto *chave : {&QuadroVenda::NomeEntrega, &QuadroVenda::TelefoneEntrega,
                                                 &QuadroVenda::EnderecoEntrega, &QuadroVenda::BairroEntrega,
                                                 &QuadroVenda::CidadeEntrega}) {
        const QString valorChave = quadro.le(*chave).trimmed();
        if (!valorChave.isEmpty())
            texto += QLatin1Char('\n') + valorChave;
    }
    const Money troco = quadro.le(QuadroVenda::TrocoEntrega);
    // With valor 37.50 and troco 50.00 the second line shows 12.50; if either is zero, both lines
    // are left out.
    if (valor != Money() && troco != Money()) {
        texto += QStringLiteral("\nLEVAR TROCO PARA: ") + troco.formatCurrency();
        texto += QStringLiteral("\nVALOR DO TROCO  : ") + (troco - valor).formatCurrency();
    }
    if (texto.trimmed().isEmpty())
        return QString();
    return QStringLiteral("ENTREGAR PARA:") + texto;
}

void ImprimeACBR(TDatacliente &dm, const QStringList &linhas, const QString &porta, int avancosExtras)
{
    if (!DolveroConfig(dm.pastaPrograma()).imprimeMatricial()) {
        dm.ImprimeMemo(linhas, 3);
        return;
    }

    QString texto;
    for (const QString &linha : linhas)
        texto += linha + QLatin1Char('\n');
    texto += QString(qMax(avancosExtras, 0), QLatin1Char('\n'));
    try {
        // The text is encoded before the port is opened, so an unprintable character sends nothing
        // at all.
        const std::optional<QByteArray> bytes = encodeLatin1(texto);
        if (!bytes)
            throw PrintingError(QStringLiteral("O texto contém um caractere que a impressora não imprime."));
        RawPort impressora(porta);
        impressora.write(*bytes);
        // 5000 ms in steps of 100 ms gives at most 50 questions, the first one after a pause.
        for (int esperado = 0; esperado < EsperaProntidaoMs; esperado += PausaProntidaoMs) {
            Wait::pause(PausaProntidaoMs);
            if (PortReadiness::isReady(impressora))
                return;
        }
        showError(ErroImpressao);
    } catch (const PrintingError &erro) {
        showError(erro.message());
    }
}

} // namespace dolvero::pos
