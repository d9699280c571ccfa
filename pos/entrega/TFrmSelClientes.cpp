/*
 * Fills the delivery form from a customer chosen in a searchable grid. One query, Q, feeds the
 * grid through a model: each change of the search text closes it, sets its parameter and opens it
 * again, and the button copies the row Q stands on straight into the widgets of the
 * TFrmLocalEntrega it was given. That form is held by reference, so it must outlive this dialog.
 * An event filter on the child widgets steers the ENTER key, and done closes the queries on the
 * way out.
 */
#include "pos/entrega/TFrmSelClientes.h"

#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"
#include "pos/entrega/TFrmLocalEntrega.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::pos {

// The code is cast to text so that one parameter serves both tests: typing 12 finds customer 12,
// but not customer 120, together with names that start with 12.
TFrmSelClientes::TFrmSelClientes(TDatacliente &dm, TFrmLocalEntrega &entrega, QWidget *parent)
    : QDialog(parent)
    , Q(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("Q"),
        QStringLiteral("SELECT CODIGO, NOME, ENDERECORESIDENCIAL, BAIRRORESIDENCIAL, CIDADERESIDENCIAL,"
                       " TELEFONERESIDENCIAL FROM CLIENTES"),
        {QStringLiteral("WHERE CAST(CODIGO AS VARCHAR(60)) = :NOME OR NOME STARTING WITH :NOME")},
        QStringLiteral("ORDER BY NOME"), this)
    , entrega_(entrega)
{
    setObjectName(QStringLiteral("FrmSelClientes"));
    setWindowTitle(QStringLiteral("Selecionar Cliente para Entrega de Compra"));
    // Set before the first opening at the end of the constructor, so that the first list already
    // follows the company's search mode.
    dm.ConfiguraPesquisa(Q);

    auto *legenda = new QLabel(QStringLiteral("Digite o código ou nome do cliente"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    legenda->setBuddy(Edit1);
    DBGrid1 = gradeLeitura(this, QStringLiteral("DBGrid1"));
    // The city has no column here, yet it stays in the SELECT because BitBtn1Click copies it.
    auto *modelo = new ModeloConsulta(Q,
                                      {{QStringLiteral("NOME"), QStringLiteral("Nome"), {}, 220},
                                       {QStringLiteral("ENDERECORESIDENCIAL"), QStringLiteral("Endereço"), {}, 220},
                                       {QStringLiteral("BAIRRORESIDENCIAL"), QStringLiteral("Bairro"), {}, 130},
                                       {QStringLiteral("TELEFONERESIDENCIAL"), QStringLiteral("Telefone"), {}, 110}},
                                      DBGrid1);
    modelo->acompanha(*DBGrid1);
    BitBtn1 = new QPushButton(QStringLiteral("&Selecionar Cliente"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Without this, ENTER in the search field would press the button, as QDialog does with
    // auto-default buttons.
    BitBtn1->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(legenda);
    layout->addWidget(Edit1);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    resize(720, 420);

    // Runs after the widgets are built, since findChildren sees just those that exist; a widget
    // added below this loop would miss the ENTER handling.
    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, safeSlot(this, [this] { Edit1Change(); }));
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
    // No textChanged has fired yet, so the first list is opened by hand.
    Edit1Change();
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TFrmSelClientes::Edit1Change()
{
    Q.fecha();
    Q.parametro(QStringLiteral("NOME"), Edit1->text());
    Q.abre();
}

void TFrmSelClientes::BitBtn1Click()
{
    // Q may be closed, for instance if its last opening failed, so the row is asked for only when
    // it is open; a search without results ends in the same notice.
    const fb::Row *cliente = Q.aberta() ? Q.linhaAtual() : nullptr;
    if (!cliente) {
        showNotice(QStringLiteral("Nenhum cliente foi selecionado!!!"));
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The row is read before the dialog ends, because done closes the queries.
    entrega_.Edit1->setText(cliente->string(QStringLiteral("NOME")));
    entrega_.Edit2->setText(cliente->string(QStringLiteral("ENDERECORESIDENCIAL")));
    entrega_.Edit3->setText(cliente->string(QStringLiteral("BAIRRORESIDENCIAL")));
    entrega_.Edit4->setText(cliente->string(QStringLiteral("CIDADERESIDENCIAL")));
    entrega_.setTelefone(cliente->string(QStringLiteral("TELEFONERESIDENCIAL")));
    endModal(*this, ModalResult::Ok);
}

// QDialog's accept and reject, ESC included, all pass through done, so the queries are closed
// whichever way the picker ends.
void TFrmSelClientes::done(int resultado)
{
    TDatacliente::FechaQuery(*this);
    QDialog::done(resultado);
}

bool TFrmSelClientes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // The grid is tested before the general ENTER handling, and returning true keeps the key
        // from reaching the table view.
        const auto *tecla = static_cast<QKeyEvent *>(event);
        // In the grid ENTER acts as TAB.
        if (watched == DBGrid1 && ehEnter(tecla->key())) {
            AvancaComEnter::proximoControle(*this);
            return true;
        }
        if (AvancaComEnter::trata(*this, watched, *tecla))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dolvero::pos
