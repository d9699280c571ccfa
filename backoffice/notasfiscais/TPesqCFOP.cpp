/*
 * Shows one query in a window where nothing can be edited: the grid and the note memo are both
 * attached to QCFOP. The constructor builds and wires the widgets, then runs a first search; after
 * that, typing reruns the query through pesquisa, and done closes it when the dialog ends.
 */
#include "backoffice/notasfiscais/TPesqCFOP.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/notasfiscais/ConsultasNotasFiscais.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/consulta/VinculoCampo.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

TPesqCFOP::TPesqCFOP(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , QCFOP(dm.cria(consultas::QCFOP, *this))
{
    setObjectName(QStringLiteral("PesqCFOP"));
    setWindowTitle(QStringLiteral("Pesquisa de CFOP"));
    // Closing deletes the object, so it must be created with new, and the caller must not use its
    // pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    LabelPesquisa = new QLabel(QStringLiteral("Digite o código ou a descrição do C.F.O.P."), this);
    EditPesquisa = new QLineEdit(this);
    EditPesquisa->setObjectName(QStringLiteral("EditPesquisa"));
    LabelPesquisa->setBuddy(EditPesquisa);
    DBGrid1 = gradeLeitura(this, QStringLiteral("DBGrid1"));
    (new ModeloConsulta(QCFOP,
                        {{colunas::QCFOP::Codigo, QStringLiteral("C.F.O.P."), {}, 70},
                         {colunas::QCFOP::Descricao, QStringLiteral("Descrição"), {}, 520}},
                        DBGrid1))
        ->acompanha(*DBGrid1);
    LabelNota = new QLabel(QStringLiteral("NOTA:"), this);
    DBMemoNota = new QPlainTextEdit(this);
    DBMemoNota->setObjectName(QStringLiteral("DBMemoNota"));
    DBMemoNota->setReadOnly(true);
    DBMemoNota->setTabChangesFocus(true);
    LabelNota->setBuddy(DBMemoNota);
    VinculoCampo::liga(QCFOP, colunas::QCFOP::Nota, *DBMemoNota);

    auto *corpo = new QVBoxLayout(this);
    corpo->addWidget(LabelPesquisa);
    corpo->addWidget(EditPesquisa);
    // Stretch 3 against 1 for the note: of 400 pixels shared, the grid gets about 300, minimum
    // sizes permitting.
    corpo->addWidget(DBGrid1, 3);
    corpo->addWidget(LabelNota);
    corpo->addWidget(DBMemoNota, 1);
    resize(680, 520);

    connect(EditPesquisa, &QLineEdit::textEdited, this, safeSlot(this, [this](const QString &t) { pesquisa(t); }));

    // The search setup comes before the first opening. That first search is called by hand because
    // textEdited reports only the user's typing.
    dm.ConfiguraPesquisa(QCFOP);
    pesquisa(QString());
    EditPesquisa->setFocus(Qt::OtherFocusReason);
}

void TPesqCFOP::pesquisa(const QString &texto)
{
    QCFOP.parametro(QStringLiteral("NOME"), texto);
    QCFOP.abre();
}

// Accepting, rejecting and closing the window all end here. The query is closed before the base
// call, which hides the dialog and triggers its deletion.
void TPesqCFOP::done(int resultado)
{
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

} // namespace dolvero::retaguarda
