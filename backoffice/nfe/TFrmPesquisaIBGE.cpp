/*
 * Keeps a grid of municipalities in step with a search text: each change of the text runs the
 * query again, and the constructor runs it once so that the grid starts filled. The button and the
 * ENTER filter both end in BitBtn1Click, which copies the current row before accept() leads into
 * done(), where FechaQuery is called for the dialog.
 */
#include "backoffice/nfe/TFrmPesquisaIBGE.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/nfe/ConsultasNFe.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

using namespace colunas::TBIBGE;

TFrmPesquisaIBGE::TFrmPesquisaIBGE(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , TBIBGE(dm.cria(consultas::TBIBGE, *this))
{
    setObjectName(QStringLiteral("FrmPesquisaIBGE"));
    setWindowTitle(QStringLiteral("Pesquisa de códigos de municípios do IBGE"));

    auto *rotulo = new QLabel(QStringLiteral("Digite o nome do município"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    rotulo->setBuddy(Edit1);
    IB_Grid1 = gradeLeitura(this, QStringLiteral("IB_Grid1"));
    // The model has the grid as its parent, so it is destroyed with it.
    auto *modelo = new ModeloConsulta(TBIBGE,
                                      {{Id, QStringLiteral("Código"), {}, 80},
                                       {IdUF, QStringLiteral("Estado"), {}, 60},
                                       {Nome, QStringLiteral("Município"), {}, 300}},
                                      IB_Grid1);
    modelo->acompanha(*IB_Grid1);
    BitBtn1 = botao(this, QStringLiteral("BitBtn1"), QStringLiteral("Selecionar"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rotulo);
    layout->addWidget(Edit1);
    layout->addWidget(IB_Grid1, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(BitBtn1);
    layout->addLayout(rodape);
    resize(520, 420);

    for (QWidget *controle : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(IB_Grid1),
                              static_cast<QWidget *>(BitBtn1)})
        controle->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, safeSlot(this, [this] { Edit1Change(); }));
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));

    // No textChanged has been emitted yet, so the first search has to be started by hand.
    Edit1Change();
    Edit1->setFocus(Qt::OtherFocusReason);
}

// The query is closed, given the new text and opened again, in that order, so the rows match what
// is typed. Typing "Rio" letter by letter runs it three times, with "R", "Ri" and "Rio".
void TFrmPesquisaIBGE::Edit1Change()
{
    TBIBGE.fecha();
    TBIBGE.parametro(Nome, Edit1->text());
    TBIBGE.abre();
}

void TFrmPesquisaIBGE::BitBtn1Click()
{
    const fb::Row *linha = TBIBGE.linhaAtual();
    if (!linha)
        return;
    // A copy, not the pointer, is kept because accept() reaches done(), which calls FechaQuery.
    // With no current row the dialog simply stays open.
    escolhido_ = *linha;
    accept();
}

void TFrmPesquisaIBGE::done(int resultado)
{
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

bool TFrmPesquisaIBGE::eventFilter(QObject *watched, QEvent *event)
{
    // A key handled here is consumed, so QDialog doesn't act on the same ENTER again.
    if (enterNaPesquisa(watched, event, *Edit1, *IB_Grid1, [this] { return TBIBGE.vazia(); },
                        [this] { BitBtn1Click(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace dolvero::retaguarda
