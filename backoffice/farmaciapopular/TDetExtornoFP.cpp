/*
 * Lists the reversals recorded for one sale item in a modal dialog. The constructor creates the
 * query, ties it to the grid through a column model, and only then gives it the item's key and
 * opens it. The button, Esc and the window's close button all end in done, which closes the query.
 */
#include "backoffice/farmaciapopular/TDetExtornoFP.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/farmaciapopular/ConsultasFarmaciaPopular.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/GradeLeitura.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

TDetExtornoFP::TDetExtornoFP(TDatacliente &dm, std::int64_t sequencialVenda, QWidget *parent)
    : QDialog(parent)
    , TBExtornos(dm.cria(consultas::TBExtornos, *this))
{
    setObjectName(QStringLiteral("TDetExtornoFP"));
    setWindowTitle(QStringLiteral("Detalhamento do Extorno"));

    IB_Grid1 = gradeLeitura(this, QStringLiteral("IB_Grid1"));
    auto *modelo = new ModeloConsulta(
        TBExtornos,
        {{colunas::TBExtornos::Data, QStringLiteral("Data"), QStringLiteral("DD/MM/YYYY"), 80},
         {colunas::TBExtornos::Hora, QStringLiteral("Hora"), {}, 70},
         {colunas::TBExtornos::QuantidadeExtornada, QStringLiteral("Quantidade"), QStringLiteral("0.000"), 80},
         {colunas::TBExtornos::AutorizacaoExtorno, QStringLiteral("Autorização"), {}, 160},
         {colunas::TBExtornos::Operador, QStringLiteral("Operador"), {}, 200}},
        IB_Grid1);
    modelo->acompanha(*IB_Grid1);
    BitBtn1 = new QPushButton(QStringLiteral("Fechar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in the grid
    // would then click this one and close the window.
    BitBtn1->setAutoDefault(false);

    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(IB_Grid1, 1);
    layout->addLayout(rodape);
    resize(640, 300);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    // The key goes in before the opening, because the rows are chosen by it.
    TBExtornos.parametro(QStringLiteral("SEQUENCIALVENDA"), sequencialVenda);
    TBExtornos.abre();
}

void TDetExtornoFP::done(int resultado)
{
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

} // namespace dolvero::retaguarda
