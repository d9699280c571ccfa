/*
 * Joins a Portuguese lead-in chosen by the error type to the reason, so that what() reads as a
 * whole sentence, and keeps the type, the bare reason and the fault code for the caller.
 */
#include "common/farmaciapopular/ErroServicoFP.h"

namespace dolvero::farmaciapopular {

namespace {

QString mensagem(ErroServicoFP::Tipo tipo, const QString &motivo)
{
    switch (tipo) {
    case ErroServicoFP::Tipo::Configuracao:
        return QStringLiteral("O serviço do Farmácia Popular não está configurado: ") + motivo;
    case ErroServicoFP::Tipo::Pedido:
        return QStringLiteral("O pedido ao serviço do Farmácia Popular não pôde ser montado: ") + motivo;
    case ErroServicoFP::Tipo::Transporte:
        return QStringLiteral("Falha na comunicação com o serviço do Farmácia Popular: ") + motivo;
    case ErroServicoFP::Tipo::FalhaSoap:
        return QStringLiteral("O serviço do Farmácia Popular recusou a operação: ") + motivo;
    case ErroServicoFP::Tipo::RespostaInvalida:
        return QStringLiteral("A resposta do serviço do Farmácia Popular não pôde ser lida: ") + motivo;
    }
    // Each case returns, so this serves a value outside the enumerators: the reason then stands
    // alone.
    return motivo;
}

} // namespace

// toStdString gives UTF-8, so what() has to be read back with fromUtf8.
ErroServicoFP::ErroServicoFP(Tipo tipo, const QString &motivo, const QString &codigoFalha)
    : std::runtime_error(mensagem(tipo, motivo).toStdString()), tipo_(tipo), motivo_(motivo), codigoFalha_(codigoFalha)
{
}

} // namespace dolvero::farmaciapopular
