/*
 * Reads what a terminal's work rows hold and words the questions asked before they are discarded.
 * A caller gets the terminal's number from the data module, passes it to the query, and hands the
 * resulting snapshot to one of the three question builders. The builders only format text, so
 * asking the question and acting on the answer stay with the caller.
 */
#include "backoffice/notasfiscais/TrabalhoTerminal.h"

#include "backoffice/dados/Consultas.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/notasfiscais/ConsultasNotasFiscais.h"

namespace dolvero::retaguarda {

namespace {

// Only exactly 1 takes the singular: 0 gives "0 itens" and 3 gives "3 itens".
QString itens(std::int64_t quantos)
{
    return quantos == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 itens").arg(quantos);
}

// "A nota fiscal nº 123 de DISTRIBUIDORA, com 2 itens,"
QString notaComum(const TrabalhoTerminal &trabalho)
{
    QString nota = QStringLiteral("A nota fiscal");
    // The number and the name each drop out when missing: number 123, a blank name and 2 items
    // give "A nota fiscal nº 123, com 2 itens,".
    if (trabalho.numero)
        nota += QStringLiteral(" nº %1").arg(*trabalho.numero);
    if (!trabalho.nome.trimmed().isEmpty())
        nota += QStringLiteral(" de %1").arg(trabalho.nome.trimmed());
    // arg() fills the literal alone, not the joined text, so a "%1" inside the party's name stays
    // as typed. The closing comma leaves the sentence open for the caller's text, which starts
    // with a blank.
    return nota + QStringLiteral(", com %1,").arg(itens(trabalho.itens));
}

} // namespace

std::int64_t caixaDoTerminal(TDatacliente &dm)
{
    const fb::Row *terminal = dm.TBKSAut.linhaAtual();
    // A row whose CAIXA is null gives 0 too, just like no row.
    return terminal ? terminal->integer(colunas::TBKSAut::Caixa).value_or(0) : 0;
}

TrabalhoTerminal trabalhoDoTerminal(TDatacliente &dm, std::int64_t caixa)
{
    using namespace colunas::TBTrabalhoTerminal;
    QObject dono;
    Consulta &consulta = dm.cria(consultas::TBTrabalhoTerminal, dono);
    consulta.parametro(QStringLiteral("CAIXA"), caixa);
    consulta.abre();
    TrabalhoTerminal trabalho;
    // Without a row the defaults stand, and vazio() is true.
    if (const fb::Row *linha = consulta.linhaAtual()) {
        trabalho.itens = linha->integer(Itens).value_or(0);
        trabalho.cabecalho = linha->integer(Cabecalhos).value_or(0) > 0;
        // Kept optional, so that a header without a number is told apart from number 0.
        trabalho.numero = linha->integer(NumeroNotaFiscal);
        trabalho.nome = linha->string(Nome);
    }
    consulta.fecha();
    return trabalho;
}

QString perguntaDescartaNotaComum(const TrabalhoTerminal &trabalho)
{
    return notaComum(trabalho)
        + QStringLiteral(" está em digitação no Cadastro de Notas Fiscais deste computador. Para cadastrar a Nota "
                         "Fiscal Eletrônica ela será descartada. Deseja descartá-la?");
}

QString perguntaExcluiItensSemNota(const TrabalhoTerminal &trabalho)
{
    return QStringLiteral("Este computador tem %1 lançados fora do Cadastro de Notas Fiscais (uma Nota Fiscal "
                          "Eletrônica em digitação ou um XML importado e não cadastrado). Para abrir o Cadastro de "
                          "Notas Fiscais %2. Deseja %3?")
        .arg(itens(trabalho.itens),
             trabalho.itens == 1 ? QStringLiteral("ele será excluído") : QStringLiteral("eles serão excluídos"),
             trabalho.itens == 1 ? QStringLiteral("excluí-lo") : QStringLiteral("excluí-los"));
}

QString perguntaDescartaItens(const TrabalhoTerminal &trabalho)
{
    // The header decides, not the item count: a header with no items is still named, "com 0
    // itens,".
    if (trabalho.cabecalho)
        return notaComum(trabalho)
            + QStringLiteral(" em digitação no Cadastro de Notas Fiscais deste computador, será descartada para "
                             "carregar a nota escolhida. Deseja prosseguir?");
    return (trabalho.itens == 1 ? QStringLiteral("O item lançado será descartado")
                                : QStringLiteral("Os %1 lançados serão descartados").arg(itens(trabalho.itens)))
        + QStringLiteral(" para carregar a nota escolhida. Deseja prosseguir?");
}

} // namespace dolvero::retaguarda
