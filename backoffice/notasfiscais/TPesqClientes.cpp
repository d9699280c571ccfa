/*
 * Lets the user search for one party and hands back a copy of the chosen row. The saida flag picks
 * the query and the captions once, at construction; everything after that is the same for both
 * kinds. Typing reruns the query, selecting stores the current row in escolhido_ and accepts, and
 * done closes the query. The caller reads the result after the dialog ends.
 */
#include "backoffice/notasfiscais/TPesqClientes.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/notasfiscais/ConsultasNotasFiscais.h"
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

// The query reference can only be bound here, so one window serves one kind of party for its whole
// life. Both queries have to supply the five columns listed below and take the NOME parameter.
TPesqClientes::TPesqClientes(TDatacliente &dm, bool saida, QWidget *parent)
    : QDialog(parent)
    , QPesqClientes(dm.cria(saida ? consultas::QPesqClientes : consultas::QPesqFornecedores, *this))
{
    setObjectName(QStringLiteral("PesqClientes"));
    setWindowTitle(saida ? QStringLiteral("Pesquisa de Clientes") : QStringLiteral("Pesquisa de Fornecedores"));

    auto *rotulo = new QLabel(QStringLiteral("Digite o código ou nome"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    rotulo->setBuddy(Edit1);
    IB_Grid1 = gradeLeitura(this, QStringLiteral("IB_Grid1"));
    auto *modelo = new ModeloConsulta(
        QPesqClientes,
        {{QStringLiteral("CODIGO"), QStringLiteral("Código"), {}, 60},
         {QStringLiteral("NOME"), QStringLiteral("Nome"), {}, 260},
         {QStringLiteral("CIC"), saida ? QStringLiteral("CNPJ/CPF") : QStringLiteral("CNPJ"), {}, 140},
         {QStringLiteral("RG"), saida ? QStringLiteral("RG/Insc.Estadual") : QStringLiteral("Insc.Estadual"), {}, 120},
         {QStringLiteral("ESTADORESIDENCIAL"), QStringLiteral("Estado"), {}, 50}},
        IB_Grid1);
    modelo->acompanha(*IB_Grid1);
    BitBtn1 = botao(this, QStringLiteral("BitBtn1"),
                    saida ? QStringLiteral("Selecionar Cliente") : QStringLiteral("Selecionar Fornecedor"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rotulo);
    layout->addWidget(Edit1);
    layout->addWidget(IB_Grid1, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(BitBtn1);
    layout->addLayout(rodape);
    resize(680, 420);

    // The casts give the braced list a single element type, which the loop needs. Each control
    // gets the filter because key events go to the focused widget first.
    for (QWidget *controle : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(IB_Grid1),
                              static_cast<QWidget *>(BitBtn1)})
        controle->installEventFilter(this);
    // Unlike textEdited, textChanged also fires when code sets the text, so a setText on Edit1
    // searches too.
    connect(Edit1, &QLineEdit::textChanged, this, safeSlot(this, [this] { Edit1Change(); }));
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));

    dm.ConfiguraPesquisa(QPesqClientes);
    Edit1Change();
    Edit1->setFocus(Qt::OtherFocusReason);
}

// Closes the previous result first, so that the query is opened again with the new text.
void TPesqClientes::Edit1Change()
{
    QPesqClientes.fecha();
    QPesqClientes.parametro(QStringLiteral("NOME"), Edit1->text());
    QPesqClientes.abre();
}

void TPesqClientes::BitBtn1Click()
{
    // With no current row, for example after a search that found nothing, the dialog stays open
    // and escolhido_ is unchanged.
    const fb::Row *linha = QPesqClientes.linhaAtual();
    if (!linha)
        return;
    // The row is copied before accept, because accept runs done, which closes the query the
    // pointer came from.
    escolhido_ = *linha;
    accept();
}

// Also reached on cancelling; escolhido_ is then still empty, so the caller can tell the two
// endings apart.
void TPesqClientes::done(int resultado)
{
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

bool TPesqClientes::eventFilter(QObject *watched, QEvent *event)
{
    // The lambda checks for an empty result when it is called, not when the filter was installed.
    // Returning true stops the key from reaching the control.
    if (enterNaPesquisa(watched, event, *Edit1, *IB_Grid1, [this] { return QPesqClientes.vazia(); },
                        [this] { BitBtn1Click(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace dolvero::retaguarda
