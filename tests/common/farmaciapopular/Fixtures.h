#pragma once

// The messages of the Farmácia Popular tests (files of dados/) and what they
// hold.

#include "common/farmaciapopular/ClassesDTO.h"

#include <QByteArray>
#include <QString>

namespace dolvero::farmaciapopular::teste {

inline const QString Namespace = QStringLiteral("http://servico.farmaciapopular.invalid/");

// The bytes of a file of dados/.
QByteArray fixture(const QString &nome);

// Four-decimal values from their text ("0,27").
QuantidadeFP qt(const char *texto);
Money rs(const char *texto);

// The request the reversal sends (two medicines) and its credentials.
EstornoDTO pedidoEstorno();
UsuarioFarmaciaDTO usuario();
// An authorisation request with a date and texts XML must escape.
SolicitacaoDTO pedidoSolicitacao();

// What the answers of dados/ hold.
ConfirmacaoEstornoDTO respostaEstorno();               // resposta_executarEstorno.xml
AutorizacaoDTO respostaSolicitacao();                  // resposta_executarSolicitacao.xml
ConfirmacaoAutorizacaoDTO respostaConfirmacao();       // resposta_confirmarAutorizacao.xml
ConfirmacaoRecebimentoDTO respostaRecebimento();       // resposta_confirmarRecebimento.xml
RetornoPesquisaDTO respostaPesquisa();                 // resposta_pesquisarAutorizacoes.xml

} // namespace dolvero::farmaciapopular::teste

#include <ostream>
#include <type_traits>

namespace dolvero::farmaciapopular {

// Readable values in the tests' failure messages.
template <class T>
QString descreve(const T &valor)
{
    if constexpr (std::is_same_v<T, QString>) {
        return QLatin1Char('"') + valor + QLatin1Char('"');
    } else if constexpr (std::is_same_v<T, QuantidadeFP> || std::is_same_v<T, Money>) {
        return QString::number(valor.raw()) + QStringLiteral("e-4");
    } else if constexpr (std::is_same_v<T, qint32>) {
        return QString::number(valor);
    } else if constexpr (std::is_same_v<T, DataHora>) {
        return valor ? valor->toString(Qt::ISODateWithMs) : QStringLiteral("nil");
    } else if constexpr (requires { valor.size(); valor[0]; }) {
        QStringList itens;
        for (const auto &item : valor)
            itens << descreve(item);
        return QLatin1Char('[') + itens.join(QStringLiteral(", ")) + QLatin1Char(']');
    } else {
        QStringList campos;
        T::campos([&](const char *nome, auto membro) { campos << QLatin1String(nome) + u'=' + descreve(valor.*membro); });
        return QLatin1Char('{') + campos.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
}

#define DOLVERO_FP_PRINT(T) \
    inline void PrintTo(const T &valor, std::ostream *saida) { *saida << descreve(valor).toStdString(); }
DOLVERO_FP_PRINT(MedicamentoDTO)
DOLVERO_FP_PRINT(AutorizacaoDTO)
DOLVERO_FP_PRINT(ConfirmacaoAutorizacaoDTO)
DOLVERO_FP_PRINT(ConfirmacaoRecebimentoDTO)
DOLVERO_FP_PRINT(RetornoPesquisaDTO)
DOLVERO_FP_PRINT(ConfirmacaoEstornoDTO)
#undef DOLVERO_FP_PRINT

} // namespace dolvero::farmaciapopular
