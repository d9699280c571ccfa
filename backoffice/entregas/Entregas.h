#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

// Which deliveries a filter shows: the ENTREGUE parameter of TBEntregas
// ('Y' leaves out the completed ones, so a delivery with ENTREGUE null is
// pending; 'N' leaves out those not completed; 'X' leaves out none).
enum class SituacaoEntrega { Pendentes, Concluidas, Todas };
QString parametroEntregue(SituacaoEntrega situacao);

// The deliveries of a name's beginning, dates and situation (TBEntregas),
// opened again.
void filtraEntregas(Consulta &entregas, const QString &nome, const QDate &de, const QDate &ate,
                    SituacaoEntrega situacao);

// Only the deliveries of one sector (none: every sector), opened again with
// the parameters they had.
void filtraSetor(Consulta &entregas, std::optional<std::int64_t> setor);

// Writes a value into one field of every delivery shown, posting each, and
// comes back to the row it was on; the first refused post stops the walk.
void gravaEmTodas(Consulta &entregas, const QString &campo, const QString &valor);

// Unmarks every pending delivery, of every sector, in one statement (the
// module's free statement).
void desmarcaPendentes(Consulta &qexec);

// Writes the courier into the deliveries shown that are marked for the list,
// posting each; the others keep theirs. Returns how many got it.
int atribuiEntregador(Consulta &entregas, std::int64_t entregador);

} // namespace dolvero::retaguarda
