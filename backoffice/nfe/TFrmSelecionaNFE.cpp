/*
 * Runs a dialog in which three things follow each other: the text typed reopens the invoice query,
 * the invoice query's current line reopens the item query, and the button copies both results out
 * before the dialog ends. The constructor binds grids and total labels to the two queries, so the
 * handlers touch only the queries and never fill a widget themselves. Closing by any route passes
 * through done(), which closes the queries; what the caller reads afterwards are the copies in
 * nota_ and itens_.
 */
#include "backoffice/nfe/TFrmSelecionaNFE.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/nfe/ConsultasNFe.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/consulta/VinculoCampo.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

namespace notas = colunas::TBNotasNFe;
namespace itens = colunas::TBItensNotasNFe;

// Both queries are references set in the initializer list, because the grid models and the bound
// labels made in the body need them to exist already.
TFrmSelecionaNFE::TFrmSelecionaNFE(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , TBNotas(dm.cria(consultas::TBNotasNFe, *this))
    , TBItensNotas(dm.cria(consultas::TBItensNotasNFe, *this))
{
    setObjectName(QStringLiteral("FrmSelecionaNFE"));
    setWindowTitle(QStringLiteral("Seleção de Nota Fiscal"));

    auto *rotulo = new QLabel(QStringLiteral("Digite o nome ou o CPF/CNPJ do destinatário"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    rotulo->setBuddy(Edit1);
    IB_Grid1 = gradeLeitura(this, QStringLiteral("IB_Grid1"));
    auto *modeloNotas = new ModeloConsulta(TBNotas,
                                           {{notas::Data, QStringLiteral("Data"), QStringLiteral("DD/MM/YYYY"), 90},
                                            {notas::CPFCNPJ, QStringLiteral("CPF/CNPJ"), {}, 150},
                                            {notas::Nome, QStringLiteral("Nome"), {}, 320}},
                                           IB_Grid1);
    modeloNotas->acompanha(*IB_Grid1);
    IB_Grid2 = gradeLeitura(this, QStringLiteral("IB_Grid2"));
    auto *modeloItens = new ModeloConsulta(TBItensNotas,
                                           {{itens::Produto, QStringLiteral("Produto"), {}, 240},
                                            {itens::Lote, QStringLiteral("Lote"), {}, 80},
                                            {itens::Quantidade, QStringLiteral("Quant."), QStringLiteral("0.000"), 60},
                                            {itens::PrecoCusto, QStringLiteral("Pr.Custo"), QStringLiteral("0.00"), 70},
                                            {itens::Subtotal, QStringLiteral("Subtotal"), QStringLiteral("0.00"), 70},
                                            {itens::Desconto, QStringLiteral("Descto."), QStringLiteral("0.00"), 60},
                                            {itens::Total, QStringLiteral("Pr.Total"), QStringLiteral("0.00"), 70},
                                            {itens::Tributacao, QStringLiteral("Tributação"), {}, 150}},
                                           IB_Grid2);
    modeloItens->acompanha(*IB_Grid2);
    // Without focus here, the keyboard stays among the search field, the invoice grid and the
    // button, the same three controls that get the event filter below.
    IB_Grid2->setFocusPolicy(Qt::NoFocus);

    // The current invoice's totals.
    auto *totais = new QGridLayout;
    int coluna = 0;
    // Each pair becomes one column of the grid, the caption in row 0 and the value in row 1:
    // "Seguro", the third pair, lands in column 2. The field name also forms the label's object
    // name, so a field listed twice would give two labels with one name.
    for (const auto &[titulo, campo] : std::initializer_list<std::pair<QString, QString>>{
             {QStringLiteral("B.Calc.ICMS"), notas::BaseCalculoICMSNota},
             {QStringLiteral("Valor ICMS"), notas::ValorICMSNota},
             {QStringLiteral("Seguro"), notas::SegurosNota},
             {QStringLiteral("Frete"), notas::FreteNota},
             {QStringLiteral("Desp.Acess."), notas::OutrosNota},
             {QStringLiteral("Total Produtos"), notas::TotalProdutosNota},
             {QStringLiteral("Total Nota"), notas::TotalGeralNota},
             {QStringLiteral("Desc.Nota"), notas::DescontoNota}}) {
        auto *valor = new QLabel(this);
        valor->setObjectName(QStringLiteral("Label") + campo);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valor->setFrameShape(QFrame::StyledPanel);
        auto *legenda = new QLabel(titulo, this);
        legenda->setBuddy(valor);
        totais->addWidget(legenda, 0, coluna);
        totais->addWidget(valor, 1, coluna);
        VinculoCampo::liga(TBNotas, campo, *valor, QStringLiteral("R$ 0.00"));
        ++coluna;
    }
    BitBtn1 = botao(this, QStringLiteral("BitBtn1"), QStringLiteral("Selecionar Nota"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rotulo);
    layout->addWidget(Edit1);
    layout->addWidget(IB_Grid1, 2);
    layout->addWidget(IB_Grid2, 2);
    layout->addLayout(totais);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(BitBtn1);
    layout->addLayout(rodape);
    resize(820, 560);

    // The casts give the braced list a single element type; with three different pointer types the
    // loop would not compile.
    for (QWidget *controle : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(IB_Grid1),
                              static_cast<QWidget *>(BitBtn1)})
        controle->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, safeSlot(this, [this] { Edit1Change(); }));
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
    // The items are refreshed both when the current line moves and when the lines are read again,
    // since a new reading can put another invoice under the same position.
    connect(&TBNotas, &Consulta::posicaoMudou, this, safeSlot(this, [this] { notaMudou(); }));
    connect(&TBNotas, &Consulta::linhasRelidas, this, safeSlot(this, [this] { notaMudou(); }));

    // Set up before the first opening of the invoices, which the Edit1Change() call below does by
    // hand: the field starts empty, so no textChanged arrives to open the list.
    dm.ConfiguraPesquisa(TBNotas);
    Edit1Change();
    Edit1->setFocus(Qt::OtherFocusReason);
}

// The query is closed, given the new text and opened again on every change of the field. The
// direct call to notaMudou() then brings the items in line without waiting for a signal from the
// query.
void TFrmSelecionaNFE::Edit1Change()
{
    TBNotas.fecha();
    TBNotas.parametro(notas::Nome, Edit1->text());
    TBNotas.abre();
    notaMudou();
}

// The items are closed before the test, so a search that finds nothing leaves them closed instead
// of showing those of the invoice that was current before.
void TFrmSelecionaNFE::notaMudou()
{
    const fb::Row *nota = TBNotas.linhaAtual();
    TBItensNotas.fecha();
    if (!nota)
        return;
    TBItensNotas.parametro(itens::SeqNotaFiscal, (*nota)[notas::Sequencial]);
    TBItensNotas.abre();
}

// Without a current invoice the click does nothing and the dialog stays open. Otherwise the line
// and its items are copied first, since accept() calls done(), which closes the queries they come
// from.
void TFrmSelecionaNFE::BitBtn1Click()
{
    const fb::Row *nota = TBNotas.linhaAtual();
    if (!nota)
        return;
    nota_ = *nota;
    itens_ = TBItensNotas.linhas();
    accept();
}

// QDialog sends accept(), reject(), ESC and the window's close button through here, so the queries
// are closed whichever way the dialog ends.
void TFrmSelecionaNFE::done(int resultado)
{
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

bool TFrmSelecionaNFE::eventFilter(QObject *watched, QEvent *event)
{
    // The helper gets the emptiness test and the choice as callbacks; when it answers true the
    // event counts as handled and goes no further, otherwise QDialog treats it as usual.
    if (enterNaPesquisa(watched, event, *Edit1, *IB_Grid1, [this] { return TBNotas.vazia(); },
                        [this] { BitBtn1Click(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace dolvero::retaguarda
