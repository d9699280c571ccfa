/*
 * Builds a master and detail dialog in one pass: two queries are created, each is bound to a
 * read-only grid, and a change of the current row in the upper grid reloads the lower one. The
 * slip number is bound once, in the constructor, while the sale number is bound again at each move
 * through mostraItens.
 */
#include "backoffice/clientes/TDetBoleto.h"

#include "backoffice/clientes/ConsultasClientes.h"
#include "backoffice/clientes/TDetalhes.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

TDetBoleto::TDetBoleto(TDatacliente &dm, const QString &boleto, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DetBoleto"));
    setWindowTitle(QStringLiteral("Detalhamento da Cobrança de Boletos"));

    QBoletoDetalhado = &dm.cria(consultas::QBoletoDetalhado, *this);
    QItens = &dm.cria(consultas::QItensDaPrestacao, *this);

    GridPrestacoes = gradeLeitura(this, QStringLiteral("GridPrestacoes"));
    (new ModeloConsulta(
         *QBoletoDetalhado,
         {{colunas::QBoletoDetalhado::Vencimento, QStringLiteral("Vencimento")},
          {colunas::QBoletoDetalhado::Descricao, QStringLiteral("Descrição"), {}, 220},
          {colunas::QBoletoDetalhado::Valor, QStringLiteral("Valor"), QStringLiteral("0.00")},
          {colunas::QBoletoDetalhado::ValorPago, QStringLiteral("Valor Pago"), QStringLiteral("0.00")},
          {colunas::QBoletoDetalhado::ValorRestante, QStringLiteral("Valor Restante"), QStringLiteral("0.00")}},
         this))
        ->acompanha(*GridPrestacoes);
    // The column list is the one TDetalhes uses for QItensDaVenda, so QItensDaPrestacao must
    // return columns that fit those same identifiers; a change to either query's column layout has
    // to respect both windows.
    GridItens = gradeLeitura(this, QStringLiteral("GridItens"));
    (new ModeloConsulta(*QItens, colunasItensVenda(), this))
        ->acompanha(*GridItens);

    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("BtnFechar"));
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    auto *corpo = new QVBoxLayout(this);
    corpo->addWidget(new QLabel(QStringLiteral("Prestações cobradas no Boleto"), this));
    corpo->addWidget(GridPrestacoes);
    corpo->addWidget(new QLabel(QStringLiteral("Itens referentes a cada prestação"), this));
    corpo->addWidget(GridItens);
    corpo->addWidget(fechar, 0, Qt::AlignRight);

    connect(QBoletoDetalhado, &Consulta::posicaoMudou, this, safeSlot(this, [this] { mostraItens(); }));
    QBoletoDetalhado->parametro(QStringLiteral("BOLETO"), boleto);
    QBoletoDetalhado->abre();
    // Fills the lower grid for the starting row without relying on abre() to emit posicaoMudou.
    mostraItens();
    resize(820, 480);
}

// Rebinds VENDA from the current instalment and opens QItens again. With the upper query closed or
// without a current row, a default fb::Value replaces the sale, so the previous sale's code is not
// used again.
void TDetBoleto::mostraItens()
{
    const fb::Row *prestacao = QBoletoDetalhado->aberta() ? QBoletoDetalhado->linhaAtual() : nullptr;
    QItens->parametro(QStringLiteral("VENDA"),
                      prestacao ? (*prestacao)[colunas::QBoletoDetalhado::CodigoVenda] : fb::Value());
    QItens->abre();
}

} // namespace dolvero::retaguarda
