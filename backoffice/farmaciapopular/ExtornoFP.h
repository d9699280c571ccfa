#pragma once

#include "common/farmaciapopular/ClassesDTO.h"
#include "common/farmaciapopular/QuantidadeFP.h"
#include "common/fb/Value.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// What the reversal of a Farmácia Popular sale computes, apart from its
// window: the medicines to send, the request, which item each entry of the
// answer is about, and the receipt's lines.
namespace dolvero::retaguarda::extornofp {

using farmaciapopular::QuantidadeFP;

// The file beside the program where the answers that the service accepted
// and the database did not record are appended.
inline constexpr const char *ArquivoNaoRegistrados = "ERRO_EXTORNOFP.LOG";

// One medicine of the sale to be reversed.
struct Item
{
    std::int64_t sequencial = 0; // ITENSVENDAFARMACIAPOPULAR.SEQUENCIAL
    QString codigoProduto;
    QString produto;
    QuantidadeFP aExtornar; // packages to reverse now
    QuantidadeFP embalagem; // units per package

    // The units returned to the service: packages × units per package.
    QuantidadeFP unidades() const;
};

// A four-decimal column (NULL: nothing).
std::optional<QuantidadeFP> quantidade(const fb::Row &linha, const QString &coluna);

// The items of the sale (rows of TBFPIVendas) whose quantity to reverse is
// above zero, in their order.
std::vector<Item> itensAExtornar(const std::vector<fb::Row> &itens);

// The refusal of the first item without units per package (none, zero or
// less: nothing to send, no packages to record), naming it; empty when every
// item has them.
QString recusaEmbalagem(const std::vector<Item> &itens);

// The request: one medicine per item (its code and the units returned), the
// sale's authorisation and the digits of the shop's CNPJ.
farmaciapopular::EstornoDTO pedido(const std::vector<Item> &itens, const QString &autorizacao, const QString &cnpj);

// One entry of the answer, with the item sent that it answers.
struct Resposta
{
    const farmaciapopular::MedicamentoDTO *medicamento = nullptr;
    // None when no item sent, not answered by an earlier entry, has the
    // entry's code: the entry is shown and recorded nowhere.
    const Item *item = nullptr;
    // With an item, the packages reversed: the units the service reversed ÷
    // the item's units per package (four decimals, ties to even); none when
    // the result cannot be held.
    std::optional<QuantidadeFP> pacotes;
};

// Every entry of the answer, in its order, each taken as the answer of the
// first item sent with its code that no earlier entry took; an answer
// shorter than the request leaves the rest unanswered.
std::vector<Resposta> confronta(const farmaciapopular::ConfirmacaoEstornoDTO &resposta, const std::vector<Item> &itens);

// What became of an entry of the answer.
enum class Registro {
    NadaAExtornar, // the service reversed nothing
    Registrado,    // recorded against its item
    NaoRegistrado, // reversed by the service, refused by the database
    SemItem,       // about no item sent: recorded nowhere
};

// The receipt's head: the situation ("00E" authorised, "01E" partly
// authorised, anything else not authorised), an empty line, the service's
// message and an empty line.
QStringList cabecalho(const farmaciapopular::ConfirmacaoEstornoDTO &resposta);
// The receipt's lines of an entry: its code and medicine, the service's word
// on it, the quantity reversed in packages (in units when there are no
// packages: an entry about no item sent), what was not recorded, and an
// empty line.
QStringList linhas(const Resposta &entrada, Registro registro);
// The receipt's last line.
QString rodape();

// The entry of the log of what was not recorded: the answer's
// identification and the entry, whole.
QString textoNaoRegistrado(const farmaciapopular::ConfirmacaoEstornoDTO &resposta, const QString &autorizacao,
                           const Resposta &entrada, const QString &operador);

} // namespace dolvero::retaguarda::extornofp
