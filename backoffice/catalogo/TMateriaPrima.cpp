/*
 * Sets up the raw-material register, where name and unit are editable and the stock is only
 * displayed. The stock label is not bound to its column: mostraEstoque rewrites it from the
 * current record each time the dataset reports a change.
 */
#include "backoffice/catalogo/TMateriaPrima.h"

#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/consulta/FormatoCampo.h"

#include <QLabel>

namespace dolvero::retaguarda {

namespace {

namespace materia = colunas::TBMateriaPrima;

// Shared by the grid column and the label, so both show the stock alike.
const QString FormatoEstoque = QStringLiteral("0.000");

} // namespace

TMateriaPrima::TMateriaPrima(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBMateriaPrima, parent)
{
    setObjectName(QStringLiteral("MateriaPrima"));
    setWindowTitle(QStringLiteral("Cadastro de Matéria-Prima"));
    bipaAntesDeExcluir = true;
    montaPesquisa(u"Digite o código ou nome da Matéria-Prima",
                  {{materia::Codigo, u"Código", 70},
                   {materia::MateriaPrima, u"Matéria-Prima", 280},
                   {materia::Estoque, u"Estoque", 90, FormatoEstoque},
                   {materia::Unidade, u"Unidade"}});
    // Has to exist before mostraEstoque first runs, as that method writes to it unchecked.
    LabelEstoque = new QLabel;
    LabelEstoque->setObjectName(QStringLiteral("LabelEstoque"));
    pagina(u"Dados")
        .texto(materia::MateriaPrima, u"Matéria Prima", &DBEditMateriaPrima)
        .lista(materia::Unidade, u"Unidade",
               {{QStringLiteral("KILO"), QStringLiteral("KILO")},
                {QStringLiteral("LITRO"), QStringLiteral("LITRO")},
                {QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE")}},
               &DBCBUnidade)
        .controle(u"Estoque Atual:", LabelEstoque);
    connect(&consulta(), &Consulta::dadosMudaram, this, [this] { mostraEstoque(); });
    // The connection only answers later changes, so the label is filled once here.
    mostraEstoque();
    resize(600, 480);
}

// Null is replaced by a zero Numeric before formatting, so the label shows a zero quantity in the
// usual pattern.
void TMateriaPrima::mostraEstoque()
{
    // A raw material never stocked (or none) has none.
    const fb::Value &estoque = consulta().campo(materia::Estoque);
    LabelEstoque->setText(formataCampo(fb::isNull(estoque) ? fb::Value{fb::Numeric{0, 3}} : estoque, FormatoEstoque));
}

} // namespace dolvero::retaguarda
