/*
 * Lets the user search the price classes and returns the code of the chosen one to the caller.
 * Typing reopens the query with the new text, and Selecionar copies the code of the query's
 * current row into the caller's variable before accepting. The result travels through that
 * reference, while the dialog's result code tells whether a choice was made.
 */
#include "backoffice/catalogo/TSelClassePrecos.h"

#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

const QString TSelClassePrecos::MensagemNenhumaClasse = QStringLiteral("Nenhuma classe de preços foi selecionada!!!");

// Holds classe by reference, so the caller's variable must live as long as the dialog.
TSelClassePrecos::TSelClassePrecos(TDatacliente &dm, std::int64_t &classe, QWidget *parent)
    : QDialog(parent)
    , TBClassePreco(dm.cria(consultas::TBClassePreco, *this))
    , classe_(classe)
{
    setObjectName(QStringLiteral("SelClassePrecos"));
    setWindowTitle(QStringLiteral("Selecione a Classe de Preços"));

    Label1 = new QLabel(QStringLiteral("Digite o código ou nome da classe de preços"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    DBGrid1 = gradeLeitura(this, QStringLiteral("DBGrid1"));
    auto *modelo = new ModeloConsulta(
        TBClassePreco,
        {{colunas::TBClassePreco::Codigo, QStringLiteral("Código"), {}, 70},
         {colunas::TBClassePreco::Nome, QStringLiteral("Classe de Preços"), {}, 260},
         {colunas::TBClassePreco::PrecoVenda, QStringLiteral("Pr. Venda"), QStringLiteral("0.00"), 90}},
        DBGrid1);
    modelo->acompanha(*DBGrid1);
    BtnSelecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    BtnSelecionar->setObjectName(QStringLiteral("BtnSelecionar"));
    BtnSelecionar->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(BtnSelecionar, 0, Qt::AlignRight);
    resize(480, 360);

    new AvancaComEnter(*this);
    connect(Edit1, &QLineEdit::textEdited, this, safeSlot(this, [this](const QString &t) { pesquisa(t); }));
    connect(BtnSelecionar, &QPushButton::clicked, this, safeSlot(this, [this] { Selecionar(); }));

    dm.ConfiguraPesquisa(TBClassePreco);
    // Runs the first search directly, since textEdited reports only the user's typing.
    pesquisa(QString());
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TSelClassePrecos::pesquisa(const QString &texto)
{
    Consulta &classes = TBClassePreco;
    classes.parametro(QStringLiteral("NOME"), texto);
    classes.abre();
}

// The caller's variable is written only on the path that accepts. With no current row, or when the
// dialog is cancelled, it keeps its earlier value, so the caller must look at the dialog's result
// before using it. A null code is returned as 0.
void TSelClassePrecos::Selecionar()
{
    const fb::Row *linha = TBClassePreco.linhaAtual();
    if (!linha) {
        showNotice(MensagemNenhumaClasse);
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    classe_ = linha->integer(colunas::TBClassePreco::Codigo).value_or(0);
    accept();
}

// The query is closed before the base call, which hides the dialog and emits finished, so code
// reacting to that signal finds it already closed.
void TSelClassePrecos::done(int resultado)
{
    TBClassePreco.fecha();
    QDialog::done(resultado);
}

} // namespace dolvero::retaguarda
