#include "backoffice/catalogo/TMateriaPrima.h"

#include "backoffice/data/TDatacliente.h"
#include "common/dataset/FormatoCampo.h"
#include "common/fb/FbError.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dolvero::retaguarda {

namespace {

const QString FormatoEstoque = QStringLiteral("0.000");

} // namespace

TMateriaPrima::TMateriaPrima(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm.TBMateriaPrima, parent)
{
    setObjectName(QStringLiteral("MateriaPrima"));
    setWindowTitle(QStringLiteral("Cadastro de Matéria-Prima"));
    bipaAntesDeExcluir = true;
    BtnSair->setText(QStringLiteral("&Fechar"));

    // The dataset's search parameter is named after the code.
    montaPesquisa(QStringLiteral("Digite o código ou nome da Matéria-Prima"), QStringLiteral("CODIGO"),
                  {{QStringLiteral("CODIGO"), QStringLiteral("Código"), {}, 70},
                   {QStringLiteral("MATERIAPRIMA"), QStringLiteral("Matéria-Prima"), {}, 280},
                   {QStringLiteral("ESTOQUE"), QStringLiteral("Estoque"), FormatoEstoque, 90},
                   {QStringLiteral("UNIDADE"), QStringLiteral("Unidade")}});
    QWidget *dados = pagina(QStringLiteral("Dados"));
    DBEditMateriaPrima = campoTexto(dados, QStringLiteral("Matéria Prima"), QStringLiteral("MATERIAPRIMA"), 60);
    DBCBUnidade = campoLista(dados, QStringLiteral("Unidade"), QStringLiteral("UNIDADE"),
                             {{QStringLiteral("KILO"), QStringLiteral("KILO")},
                              {QStringLiteral("LITRO"), QStringLiteral("LITRO")},
                              {QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE")}});
    LabelEstoque = new QLabel;
    LabelEstoque->setObjectName(QStringLiteral("LabelEstoque"));
    poeNaPagina(dados, QStringLiteral("Estoque Atual:"), LabelEstoque);
    connect(&dm.TBMateriaPrima, &Consulta::dadosMudaram, this, [this] { mostraEstoque(); });

    dm.ConfiguraPesquisa(dm.TBMateriaPrima);
    abrePesquisa();
    mostraEstoque();
    resize(600, 480);
}

void TMateriaPrima::mostraEstoque()
{
    fb::Value estoque;
    try {
        estoque = consulta().campo(QStringLiteral("ESTOQUE"));
    } catch (const fb::FbError &) {
        // The dataset is closed: no row, no stock.
    }
    // A raw material never stocked has none.
    if (fb::isNull(estoque))
        estoque = fb::Numeric{0, 3};
    LabelEstoque->setText(formataCampo(estoque, FormatoEstoque));
}

QWidget *TMateriaPrima::primeiroCampo()
{
    return DBEditMateriaPrima;
}

void TMateriaPrima::aoFechar()
{
    consulta().fecha();
}

} // namespace dolvero::retaguarda
