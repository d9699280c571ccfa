/*
 * Draws request numbers and confirms a sale in a bounded retry loop, whose result starts as a
 * failure and changes on the first success.
 */
#include "pos/pbm/ConfirmacaoEpharma.h"

#include <QRandomGenerator>

namespace dolvero::pos {

QString NumeroSolicitacao()
{
    return QString::number(QRandomGenerator::global()->bounded(9999));
}

QString ConfirmaVendaEpharma(TPbm &pbm, const QString &terminal, const QString &contador,
                             const std::function<void(const QString &)> &aviso)
{
    QString resultado = QStringLiteral("ERRO");
    for (int tentativa = 1; tentativa <= 3; ++tentativa) {
        if (aviso)
            aviso(QStringLiteral("Confirmando... Tentativa %1 de 3").arg(tentativa));
        if (pbm.ConfirmaVenda(terminal, contador)) {
            resultado = QStringLiteral("OK");
            break;
        }
    }
    // Success and three refusals both arrive here; an exception from ConfirmaVenda leaves the
    // function before it.
    pbm.ApagaArquivos();
    return resultado;
}

} // namespace dolvero::pos
