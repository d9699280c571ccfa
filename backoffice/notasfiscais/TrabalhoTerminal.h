#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace dolvero::retaguarda {

class TDatacliente;

// The invoice being typed at a terminal lives in its work rows, which the
// paper invoice form ("Cadastro de Notas Fiscais") and the NF-e entry form
// share: AUXDADOSNOTA, the header row, which only the paper form writes, and
// AUXCADASTRANOTA, the items of either. Neither form deletes what the other
// left without asking first, naming it; "Não" leaves every row as it was.
struct TrabalhoTerminal
{
    std::int64_t itens = 0;
    // A paper invoice's header row, with its number and party.
    bool cabecalho = false;
    std::optional<std::int64_t> numero;
    QString nome;

    bool vazio() const { return itens == 0 && !cabecalho; }
};

// The terminal's number: CAIXA of the data module's current TBKSAut row, 0
// when there is none.
std::int64_t caixaDoTerminal(TDatacliente &dm);

// What the terminal's work rows hold now.
TrabalhoTerminal trabalhoDoTerminal(TDatacliente &dm, std::int64_t caixa);

// The NF-e entry form, opened over a paper invoice in progress (a header
// row), would discard it: "A nota fiscal nº 123 de DISTRIBUIDORA, com 2
// itens, está em digitação no Cadastro de Notas Fiscais deste computador.
// Para cadastrar a Nota Fiscal Eletrônica ela será descartada. Deseja
// descartá-la?"
QString perguntaDescartaNotaComum(const TrabalhoTerminal &trabalho);

// The paper form deletes items without a header row (an NF-e in progress,
// or a supplier's XML not registered): "Este computador tem 3 itens lançados
// fora do Cadastro de Notas Fiscais (uma Nota Fiscal Eletrônica em
// digitação ou um XML importado e não cadastrado). Para abrir o Cadastro de
// Notas Fiscais eles serão excluídos. Deseja excluí-los?"
QString perguntaExcluiItensSemNota(const TrabalhoTerminal &trabalho);

// Loading a generated NF-e over the items being typed: "Os 3 itens lançados
// serão descartados para carregar a nota escolhida. Deseja prosseguir?"
// (and the paper invoice, named, when a header row is there too).
QString perguntaDescartaItens(const TrabalhoTerminal &trabalho);

} // namespace dolvero::retaguarda
