/*
 * Filters the deliveries' dataset and writes to its rows. The filters set parameters or the WHERE
 * text and reopen the dataset; gravaEmTodas and atribuiEntregador walk the rows it then holds, so
 * what they change follows from the filter in force. desmarcaPendentes instead runs one UPDATE on
 * the table, whatever is filtered.
 */
#include "backoffice/entregas/Entregas.h"

#include "backoffice/catalogo/ComandoLivre.h"
#include "backoffice/entregas/ConsultasEntregas.h"
#include "common/consulta/Consulta.h"

namespace dolvero::retaguarda {

// The query keeps rows whose ENTREGUE differs from this value, so each case names what to leave
// out: Y for the pending ones, N for the completed. X equals neither and keeps both.
QString parametroEntregue(SituacaoEntrega situacao)
{
    switch (situacao) {
    case SituacaoEntrega::Pendentes:
        return QStringLiteral("Y");
    case SituacaoEntrega::Concluidas:
        return QStringLiteral("N");
    case SituacaoEntrega::Todas:
        break;
    }
    return QStringLiteral("X");
}

void filtraEntregas(Consulta &entregas, const QString &nome, const QDate &de, const QDate &ate,
                    SituacaoEntrega situacao)
{
    entregas.parametro(QStringLiteral("NOME"), nome);
    entregas.parametro(QStringLiteral("DATAINICIAL"), de);
    entregas.parametro(QStringLiteral("DATAFINAL"), ate);
    entregas.parametro(QStringLiteral("ENTREGUE"), parametroEntregue(situacao));
    entregas.abre();
}

void filtraSetor(Consulta &entregas, std::optional<std::int64_t> setor)
{
    // Read before the new text is set and put back after it, so name, dates and situation carry
    // over.
    std::vector<std::pair<QString, fb::Value>> parametros;
    for (const char *nome : {"NOME", "DATAINICIAL", "DATAFINAL", "ENTREGUE"})
        parametros.emplace_back(QLatin1String(nome), entregas.valorParametro(QLatin1String(nome)));
    // Starting from the definition keeps sectors from piling up: after 3, choosing 5 filters by 5
    // alone, and no sector drops the condition.
    QStringList where = consultas::TBEntregas.where;
    if (setor)
        where << QStringLiteral("AND SETORENTREGA = :SETORENTREGA");
    entregas.setWhere(where);
    for (const auto &[nome, valor] : parametros)
        entregas.parametro(nome, valor);
    if (setor)
        entregas.parametro(QStringLiteral("SETORENTREGA"), *setor);
    entregas.abre();
}

void gravaEmTodas(Consulta &entregas, const QString &campo, const QString &valor)
{
    if (!entregas.aberta() || entregas.vazia())
        return;
    const int atual = entregas.posicao();
    // The loop's bound is quantidade(), so the rows are all read in first.
    entregas.leTudo();
    for (int i = 0; i < entregas.quantidade(); ++i) {
        entregas.move(i);
        entregas.edita();
        entregas.setCampo(campo, valor);
        if (!entregas.grava())
            return;
    }
    entregas.move(atual);
}

void desmarcaPendentes(Consulta &qexec)
{
    defineComando(qexec, QStringLiteral("UPDATE ENTREGAS SET MARCARPARAENTREGA = 'N'"
                                        " WHERE COALESCE(ENTREGUE, 'N') <> 'Y' AND MARCARPARAENTREGA = 'Y'"));
    qexec.executa();
}

int atribuiEntregador(Consulta &entregas, std::int64_t entregador)
{
    if (!entregas.aberta() || entregas.vazia())
        return 0;
    const int atual = entregas.posicao();
    entregas.leTudo();
    int atribuidas = 0;
    for (int i = 0; i < entregas.quantidade(); ++i) {
        entregas.move(i);
        if (fb::toText(entregas.campo(colunas::TBEntregas::MarcarParaEntrega)).value_or(QString()) != QLatin1String("Y"))
            continue;
        entregas.edita();
        entregas.setCampo(colunas::TBEntregas::Entregador, entregador);
        // A failed save ends the loop but still goes back to the starting row and returns the
        // count so far: marks Y, N, Y with the last save failing give 1.
        if (!entregas.grava())
            break;
        ++atribuidas;
    }
    entregas.move(atual);
    return atribuidas;
}

} // namespace dolvero::retaguarda
