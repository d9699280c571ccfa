/*
 * Holds the inactive devices' refusal messages and turns the drawer type setting into a drawer
 * configuration.
 */
#include "pos/servicos/Dispositivos.h"

#include <stdexcept>

namespace dolvero::pos {

const QString ImpressoraFiscalInativa::NaoAtiva = QStringLiteral("Impressora fiscal não está ativa");

const QString GavetaDinheiroInativa::NaoDisponivel =
    QStringLiteral("Gaveta de dinheiro não disponível neste módulo!!!");

// Always throws, so ativa() stays false; the text is UTF-8, as toStdString makes it.
void GavetaDinheiroInativa::ativar()
{
    throw std::runtime_error(NaoDisponivel.toStdString());
}

void ConfiguraGaveta(GavetaDinheiro &gaveta, int tipo, const QString &porta, bool sinalInvertido,
                     ImpressoraFiscal *impressora)
{
    // Only type 1 uses the printer and the signal option; type 2 with "COM1" gives SerialGarbo on
    // COM1 and no printer.
    switch (tipo) {
    case 1:
        gaveta.configura(ModeloGaveta::ImpressoraFiscal, QString(), impressora);
        gaveta.setSinalInvertido(sinalInvertido);
        break;
    case 2:
        gaveta.configura(ModeloGaveta::SerialGarbo, porta, nullptr);
        break;
    case 3:
        gaveta.configura(ModeloGaveta::SerialMenno, porta, nullptr);
        break;
    default:
        gaveta.configura(ModeloGaveta::Nenhum, QString(), nullptr);
        break;
    }
}

} // namespace dolvero::pos
