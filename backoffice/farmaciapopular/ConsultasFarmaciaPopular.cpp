// The datasets of the reversal of Farmácia Popular sales: the sales, their
// items with the reversal rule, the reversals of an item and the reversal's
// procedure.

#include "backoffice/farmaciapopular/ConsultasFarmaciaPopular.h"

#include "common/consulta/Consulta.h"
#include "common/dinheiro/Money.h"
#include "common/janelas/DialogHost.h"

namespace dolvero::retaguarda::consultas {

namespace {

namespace item = colunas::TBFPIVendas;

// A reversal of more than what is left of the item is refused.
void itemAntesDeGravar(Consulta &itens)
{
    const auto quantidade = [&](Coluna coluna) {
        return fb::toMoney(itens.campo(coluna)).value_or(Money());
    };
    const Money saldo = quantidade(item::Quantidade) - quantidade(item::QuantidadeExtornada);
    if (saldo < quantidade(item::QuantidadeAExtornar)) {
        // Nothing is written: the row returns to its stored values and the
        // post reports the refusal to its caller (grava gives false).
        itens.cancela();
        showNotice(QStringLiteral("Quantidade a extornar excede a quantidade vendida!!!"));
    }
}

} // namespace

const DefinicaoConsulta TBFPVendas{
    .nome = "TBFPVendas",
    .selecao = "SELECT CODIGOVENDA, DATA, AUTORIZACAO, CPFPACIENTE, NUMEROCUPOMFISCAL, TOTALGOVERNO, TOTALPACIENTE"
               " FROM VENDASFARMACIAPOPULAR",
    .where = {"WHERE DATA BETWEEN :DATAINICIAL AND :DATAFINAL"}, .ordem = "ORDER BY DATA",
    .tabela = "VENDASFARMACIAPOPULAR", .chave = {"CODIGOVENDA"}};

// The items of a sale with what is left of each (SALDO); the reversal rule.
const DefinicaoConsulta TBFPIVendas{
    .nome = "TBFPIVendas",
    .selecao = "SELECT SEQUENCIAL, CODIGOVENDA, CODIGOPRODUTO, PRODUTO, VALORUNITARIOGOVERNO, VALORUNITARIOPACIENTE,"
               " QUANTIDADE, QUANTIDADEEXTORNADA, QUANTIDADEEMBALAGEM, QUANTIDADEAEXTORNAR,"
               " COALESCE(QUANTIDADE, 0) - COALESCE(QUANTIDADEEXTORNADA, 0) AS SALDO FROM ITENSVENDAFARMACIAPOPULAR",
    .where = {"WHERE CODIGOVENDA = :CODIGOVENDA"}, .ordem = "ORDER BY SEQUENCIAL",
    .tabela = "ITENSVENDAFARMACIAPOPULAR", .chave = {"SEQUENCIAL"},
    .regras = [](Consulta &itens, ModuloDados &) { itens.BeforePost = itemAntesDeGravar; }};

// The reversals of the sale's item :SEQUENCIALVENDA.
const DefinicaoConsulta TBExtornos{
    .nome = "TBExtornos",
    .selecao = "SELECT DATA, HORA, QUANTIDADEEXTORNADA, AUTORIZACAOEXTORNO, OPERADOR FROM EXTORNOFP",
    .where = {"WHERE SEQUENCIALVENDA = :SEQUENCIALVENDA"}, .ordem = "ORDER BY DATA, HORA, SEQUENCIAL"};

// The quantities to reverse cleared, of every item of the sale
// :CODIGOVENDA, or of one item (:SEQUENCIAL) the database refused, in the
// module's read-write transaction.
const DefinicaoConsulta QLimpaExtornos{
    .nome = "QExec",
    .selecao = "UPDATE ITENSVENDAFARMACIAPOPULAR SET QUANTIDADEAEXTORNAR = NULL WHERE CODIGOVENDA = :CODIGOVENDA",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

const DefinicaoConsulta QLimpaItemExtorno{
    .nome = "QExec",
    .selecao = "UPDATE ITENSVENDAFARMACIAPOPULAR SET QUANTIDADEAEXTORNAR = NULL WHERE SEQUENCIAL = :SEQUENCIAL",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

// The reversal of an item, run in a transaction of its own
// (ProcedimentoEstoque).
const DefinicaoConsulta ProcExtornaFP{
    .nome = "ProcExtornaFP",
    .selecao = "EXECUTE PROCEDURE PROC_EXTORNOFP(:SEQUENCIALVENDA, :CODIGOPRODUTO, :QUANTIDADESOLICITADA,"
               " :QUANTIDADEEXTORNADA, :AUTORIZACAOEXTORNO, :CODIGOOPERADOR, :OPERADOR)",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

const std::vector<const DefinicaoConsulta *> &farmaciaPopular()
{
    static const std::vector<const DefinicaoConsulta *> definicoes{
        &TBFPVendas, &TBFPIVendas, &TBExtornos};
    return definicoes;
}

} // namespace dolvero::retaguarda::consultas
