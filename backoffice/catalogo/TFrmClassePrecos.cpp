/*
 * Builds the price-class window and ties each price field to the rule that recalculates the record
 * once editing of that field ends. The edits are kept in the Precos map by column name; the page
 * fills that map, so it has to be built before the rules are connected. valida uses the same map
 * to turn a failure found by VerificaClassePrecos into a refusal at the matching field.
 */
#include "backoffice/catalogo/TFrmClassePrecos.h"

#include "backoffice/catalogo/ClassePrecos.h"
#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/catalogo/PrecosCatalogo.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/janelas/HandlerGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace dolvero::retaguarda {

namespace {

namespace classe = colunas::TBClassePreco;

// Binds the register argument, so that the shared cost and margin rule fits the one-parameter form
// of RegraPrecos and can stand in the table beside the other rules.
bool saiCustoOuMargemDaClasse(PrecosCatalogo &precos)
{
    return saiCustoOuMargem(precos, CadastroPrecos::ClassePrecos);
}

} // namespace

TFrmClassePrecos::TFrmClassePrecos(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBClassePreco, parent)
{
    setObjectName(QStringLiteral("FrmClassePrecos"));
    setWindowTitle(QStringLiteral("Classe de Preços"));
    bipaAntesDeExcluir = true;
    // The prices are not shown in the grid.
    montaPesquisa(u"Digite o código ou nome da classe de preços",
                  {{classe::Codigo, u"Código", 70}, {classe::Nome, u"Nome da Classe de Preços"}});
    // Indexing creates the entry, and its address is handed to the page to receive the edit. A
    // std::map does not move its entries on later insertions, so the addresses stay good while the
    // other columns are added.
    const auto preco = [this](Coluna campo) { return &Precos[campo]; };
    pagina(u"Dados")
        .texto(classe::Nome, u"Nome da Classe de Preços", &DBEditNome)
        .texto(classe::PrecoCusto, u"Pr. Custo", preco(classe::PrecoCusto))
        .texto(classe::Lucro, u"Lucro %", preco(classe::Lucro))
        .texto(classe::PrecoVenda, u"Pr. Venda", preco(classe::PrecoVenda))
        .controle(u"Período da Promoção:", periodoDaPromocao())
        .texto(classe::DescPromVista, u"Desconto Promocional à Vista", preco(classe::DescPromVista))
        .texto(classe::DescPromPrazo, u"Desconto Promocional a Prazo", preco(classe::DescPromPrazo))
        .texto(classe::PrecoPromVista, u"Preço Prom. à Vista", preco(classe::PrecoPromVista))
        .texto(classe::PrecoPromPrazo, u"Preço Prom. a Prazo", preco(classe::PrecoPromPrazo));

    // The rule depends on which field was left: leaving DescPromVista runs saiDesconto, while
    // leaving PrecoPromVista runs saiPrecoPromocional. The name and the period dates have no entry
    // and recalculate nothing.
    const std::pair<Coluna, RegraPrecos> regras[] = {
        {classe::PrecoCusto, saiCustoOuMargemDaClasse},
        {classe::Lucro, saiCustoOuMargemDaClasse},
        {classe::PrecoVenda, saiPrecoVenda},
        {classe::DescPromVista, saiDesconto},
        {classe::DescPromPrazo, saiDesconto},
        {classe::PrecoPromVista, saiPrecoPromocional},
        {classe::PrecoPromPrazo, saiPrecoPromocional},
    };
    // The rule is copied into the lambda because the table is local to the constructor, while the
    // connection lives on.
    for (const auto &[campo, regra] : regras) {
        // After the binding has handed the typed value to its field.
        connect(Precos.at(campo), &QLineEdit::editingFinished, this,
                safeSlot(this, [this, regra = regra] { saiCampoPreco(consulta(), regra); }));
    }
    resize(600, 600);
}

QWidget *TFrmClassePrecos::periodoDaPromocao()
{
    auto *periodo = new QWidget;
    auto *linha = new QHBoxLayout(periodo);
    linha->setContentsMargins(0, 0, 0, 0);
    DBEditInicioProm = campoTexto(periodo, {}, classe::DataInicioProm);
    DBEditFinalProm = campoTexto(periodo, {}, classe::DataFinalProm);
    linha->addWidget(DBEditInicioProm);
    linha->addWidget(new QLabel(QStringLiteral("até"), periodo));
    linha->addWidget(DBEditFinalProm);
    return periodo;
}

void TFrmClassePrecos::valida()
{
    if (const std::optional<FalhaCadastro> falha = VerificaClassePrecos(consulta())) {
        // Looked up with find, since indexing would add a null edit for a column without a price
        // field. For such a column the refusal gets a null control and still carries its message.
        const auto campo = Precos.find(falha->campo);
        recusa(campo != Precos.end() ? campo->second : nullptr, falha->mensagem);
    }
}

} // namespace dolvero::retaguarda
