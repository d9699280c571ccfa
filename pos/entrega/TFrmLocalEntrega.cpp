/*
 * Collects the delivery data of a sale and keeps it on the QuadroVenda board. FormCreate loads the
 * sectors, then the board's values, and falls back on the credit customer and the shop's own data
 * for what is blank. Leaving the phone field with ten digits looks the phone up and overwrites the
 * name and address with what is found. BitBtn1Click writes the fields back to the board and ends
 * the dialog with Ok; closing it another way writes nothing there.
 */
#include "pos/entrega/TFrmLocalEntrega.h"

#include "common/texto/TextLayout.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"
#include "pos/entrega/TFrmSelClientes.h"
#include "pos/venda/QuadroVenda.h"
#include "pos/venda/TPDV.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace dolvero::pos {

namespace {

// A text field that takes capitals only, up to its width.
QLineEdit *campoMaiusculo(QWidget *pai, const char *nome, int largura)
{
    // textEdited comes from the user's typing and not from setText, so the handler does not call
    // itself. For the same reason text set by code is not raised to capitals here, and
    // MaskEdit1Exit does that itself. setText moves the cursor to the end, hence the saved
    // position.
    auto *edit = new QLineEdit(pai);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setMaxLength(largura);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &texto) {
        const QString maiusculas = texto.toUpper();
        if (maiusculas != texto) {
            const int cursor = edit->cursorPosition();
            edit->setText(maiusculas);
            edit->setCursorPosition(cursor);
        }
    });
    return edit;
}

bool vazio(const QString &texto)
{
    // Text of spaces alone counts as empty.
    return texto.trimmed().isEmpty();
}

} // namespace

// Q joins customers (ORDEM 0) with past deliveries (ORDEM 1). Sorting both columns downwards puts
// the delivery with the highest SEQUENCIAL first, and a customer's row comes first only when the
// phone has no delivery. A UNION takes its column names from the first SELECT, so a delivery's
// ENDERECO is read as ENDERECORESIDENCIAL.
TFrmLocalEntrega::TFrmLocalEntrega(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , TBSetorEntrega(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("TBSetorEntrega"),
                     QStringLiteral("SELECT CODIGO, NOME FROM SETORESENTREGA"), {}, QStringLiteral("ORDER BY NOME"), this)
    , Q(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("Q"),
        QStringLiteral("SELECT 0 AS ORDEM, 0 AS SEQUENCIAL, NOME, ENDERECORESIDENCIAL, BAIRRORESIDENCIAL,"
                       " CIDADERESIDENCIAL, 0 AS SETORENTREGA FROM CLIENTES WHERE TELEFONERESIDENCIAL = :TELEFONE"
                       " OR TELEFONEEMPRESA = :TELEFONE OR CELULAR = :TELEFONE UNION ALL SELECT 1 AS ORDEM,"
                       " SEQUENCIAL, NOME, ENDERECO, BAIRRO, CIDADE, SETORENTREGA FROM ENTREGAS WHERE TELEFONE ="
                       " :TELEFONE"),
        {}, QStringLiteral("ORDER BY 1 DESC, 2 DESC"), this)
    , dm_(dm)
{
    setObjectName(QStringLiteral("FrmLocalEntrega"));
    setWindowTitle(QStringLiteral("Local de Entrega"));

    // The phone first: ENTER goes from it to the name and on down the form.
    MaskEdit1 = new QLineEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    // Blanks show as spaces. The area code fills positions 1 and 2 and the number starts at
    // position 4, which showEvent and BitBtn1Click rely on.
    MaskEdit1->setInputMask(QStringLiteral("(99)9999-9999; "));
    Edit1 = campoMaiusculo(this, "Edit1", 60);
    Edit2 = campoMaiusculo(this, "Edit2", 60);
    Edit3 = campoMaiusculo(this, "Edit3", 25);
    Edit4 = campoMaiusculo(this, "Edit4", 30);
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    hhfCurrencyEdit1 = new CurrencyEdit(this);
    hhfCurrencyEdit1->setObjectName(QStringLiteral("hhfCurrencyEdit1"));
    hhfCurrencyEdit1->setDisplayFormat(QStringLiteral("R$ 0.00;(R$ 0.00)"));
    BitBtn1 = new QPushButton(QStringLiteral("Cadastrar entrega"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // In a QDialog a button is an auto-default one and could take ENTER, which here moves between
    // the fields.
    BitBtn1->setAutoDefault(false);

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Telefone"), MaskEdit1);
    campos->addRow(QStringLiteral("Nome"), Edit1);
    campos->addRow(QStringLiteral("Endereço"), Edit2);
    campos->addRow(QStringLiteral("Bairro"), Edit3);
    campos->addRow(QStringLiteral("Cidade"), Edit4);
    campos->addRow(QStringLiteral("Setor"), DBLookupComboBox1);
    campos->addRow(QStringLiteral("Troco p/"), hhfCurrencyEdit1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(new QLabel(QStringLiteral("F3 - Selecionar cliente"), this));
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    resize(520, 320);

    new AvancaComEnter(*this);
    // Lets F3 work from each field and reports when the phone loses the focus. Widgets created
    // after this loop are not watched.
    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));

    // Comes last because it fills the widgets created above.
    FormCreate();
}

// Keeps the mask's signs and blanks, as in "(11)1234-5678"; the lookup and the board use this
// form.
QString TFrmLocalEntrega::telefone() const
{
    return MaskEdit1->displayText();
}

void TFrmLocalEntrega::setTelefone(const QString &telefone)
{
    MaskEdit1->setText(telefone);
}

// Gives 0 when no sector is chosen.
int TFrmLocalEntrega::setor() const
{
    return DBLookupComboBox1->currentIndex() < 0 ? 0 : DBLookupComboBox1->currentData().toInt();
}

// Gives an empty string when the settings table has no row.
QString TFrmLocalEntrega::cidadeDaEmpresa()
{
    dm_.TBPadrao.abre();
    const fb::Row *padrao = dm_.TBPadrao.linhaAtual();
    return padrao ? padrao->string(QStringLiteral("CIDADE")) : QString();
}

// A code missing from the list leaves the current choice as it is. Needs the sectors to be loaded
// already.
void TFrmLocalEntrega::posicionaSetor(int codigo)
{
    const int indice = DBLookupComboBox1->findData(codigo);
    if (indice >= 0)
        DBLookupComboBox1->setCurrentIndex(indice);
}

void TFrmLocalEntrega::FormCreate()
{
    TBSetorEntrega.abre();
    for (const fb::Row &setor : TBSetorEntrega.linhas())
        DBLookupComboBox1->addItem(setor.string(QStringLiteral("NOME")),
                                   int(setor.integer(QStringLiteral("CODIGO")).value_or(0)));
    // QComboBox selects the first item added to it; this clears that, so an unchosen sector stays
    // unchosen.
    DBLookupComboBox1->setCurrentIndex(-1);

    const QuadroVenda quadro(dm_.pastaPrograma());
    Edit1->setText(quadro.le(QuadroVenda::NomeEntrega));
    Edit2->setText(quadro.le(QuadroVenda::EnderecoEntrega));
    Edit3->setText(quadro.le(QuadroVenda::BairroEntrega));
    Edit4->setText(quadro.le(QuadroVenda::CidadeEntrega));
    const QString telefoneGuardado = quadro.le(QuadroVenda::TelefoneEntrega);
    if (!telefoneGuardado.trimmed().isEmpty()) {
        setTelefone(telefoneGuardado);
    } else {
        // The shop's area code, the number left blank.
        dm_.TBPadrao.abre();
        const fb::Row *padrao = dm_.TBPadrao.linhaAtual();
        // The area code is taken from the second and third characters: "(11)3333-4444" gives "11"
        // and the field starts as "(11)    -    ". With no phone the two places are filled with
        // spaces.
        const QString fone = padrao ? padrao->string(QStringLiteral("TELEFONE")) : QString();
        setTelefone(QStringLiteral("(") + fone.mid(1, 2).leftJustified(2, u' ') + QStringLiteral(")    -    "));
    }
    posicionaSetor(quadro.le(QuadroVenda::SetorEntrega));
    hhfCurrencyEdit1->setValue(quadro.le(QuadroVenda::TrocoEntrega));

    // A credit sale's customer fills a form left empty.
    if (PDV && PDV->Label8->text() == TPDV::VendaAPrazo && vazio(Edit1->text()) && vazio(Edit2->text())
        && vazio(Edit3->text()) && vazio(Edit4->text())) {
        // The customer table is not opened here; if it is closed or has no current row, the fields
        // stay as they are.
        if (const fb::Row *cliente = dm_.TBClientes.aberta() ? dm_.TBClientes.linhaAtual() : nullptr) {
            setTelefone(cliente->string(QStringLiteral("TELEFONERESIDENCIAL")));
            Edit1->setText(cliente->string(QStringLiteral("NOME")));
            Edit2->setText(cliente->string(QStringLiteral("ENDERECORESIDENCIAL")));
            Edit3->setText(cliente->string(QStringLiteral("BAIRRORESIDENCIAL")));
            const QString cidade = cliente->string(QStringLiteral("CIDADERESIDENCIAL"));
            Edit4->setText(vazio(cidade) ? cidadeDaEmpresa() : cidade);
        }
    }
    if (vazio(Edit4->text()))
        Edit4->setText(cidadeDaEmpresa());
}

void TFrmLocalEntrega::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The focus is placed on the first showing only, so a later one leaves the user's position
    // alone.
    if (mostrado_)
        return;
    mostrado_ = true;
    MaskEdit1->setFocus(Qt::OtherFocusReason);
    // Once the window has settled its focus, which places the caret itself.
    QTimer::singleShot(0, this, [this] {
        // With an area code present the caret goes just after it, to the first digit of the
        // number; a blank field is selected whole.
        if (!text::ExtraiNumero(telefone()).isEmpty())
            MaskEdit1->setCursorPosition(4);
        else
            MaskEdit1->selectAll();
    });
}

// Runs whenever the field loses the focus, including when another window becomes active, so a
// match also replaces names and addresses edited by hand.
void TFrmLocalEntrega::MaskEdit1Exit()
{
    // Each phone of ten digits is looked up as it is now; any other phone
    // leaves what the form holds.
    if (text::ExtraiNumero(telefone()).size() != 10)
        return;
    Q.fecha();
    // The phone is compared with its signs, so a row matches only if it is stored in the same
    // format.
    Q.parametro(QStringLiteral("TELEFONE"), telefone());
    Q.abre();
    const fb::Row *achado = Q.linhaAtual();
    if (!achado)
        return;
    // Copied before Q is closed, because achado points to a row held by the query.
    const fb::Row linha = *achado;
    Q.fecha();
    Edit1->setText(linha.string(QStringLiteral("NOME")).toUpper());
    Edit2->setText(linha.string(QStringLiteral("ENDERECORESIDENCIAL")).toUpper());
    Edit3->setText(linha.string(QStringLiteral("BAIRRORESIDENCIAL")).toUpper());
    const QString cidade = linha.string(QStringLiteral("CIDADERESIDENCIAL"));
    // The city found wins, then the one already on the form, then the shop's.
    if (!vazio(cidade))
        Edit4->setText(cidade.toUpper());
    else if (vazio(Edit4->text()))
        Edit4->setText(cidadeDaEmpresa());
    // A customer's row carries sector 0; unless the list has that code, the sector chosen before
    // remains.
    posicionaSetor(int(linha.integer(QStringLiteral("SETORENTREGA")).value_or(0)));
}

void TFrmLocalEntrega::BitBtn1Click()
{
    QuadroVenda quadro(dm_.pastaPrograma());
    quadro.grava(QuadroVenda::NomeEntrega, Edit1->text().trimmed());
    quadro.grava(QuadroVenda::EnderecoEntrega, Edit2->text().trimmed());
    quadro.grava(QuadroVenda::BairroEntrega, Edit3->text().trimmed());
    quadro.grava(QuadroVenda::CidadeEntrega, Edit4->text().trimmed());
    // A phone with the area code alone is no phone: the sale would record a
    // delivery of nothing but it.
    const QString fone = telefone();
    // For "(11)    -    " nothing but signs and spaces is left after position 4, so an empty phone
    // is saved. "(11)1234-    " has digits there and is saved as "(11)1234-".
    const bool semNumero = text::ExtraiNumero(fone.mid(4)).isEmpty();
    quadro.grava(QuadroVenda::TelefoneEntrega, semNumero ? QString() : fone.trimmed());
    quadro.grava(QuadroVenda::SetorEntrega, setor());
    quadro.grava(QuadroVenda::TrocoEntrega, hhfCurrencyEdit1->value());
    endModal(*this, ModalResult::Ok);
}

void TFrmLocalEntrega::F3SelecionaCliente()
{
    // Opened here: the sale screen holds this form open.
    TFrmSelClientes selecao(dm_, *this, this);
    DialogHost::exec(selecao);
    // Makes this form the active window again once the modal selection has ended.
    activateWindow();
}

bool TFrmLocalEntrega::eventFilter(QObject *watched, QEvent *event)
{
    // Not consumed: the edit still needs the event to finish losing the focus.
    if (watched == MaskEdit1 && event->type() == QEvent::FocusOut)
        guardHandler(this, [this] { MaskEdit1Exit(); });
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        guardHandler(this, [this] { F3SelecionaCliente(); });
        // Consumed, because an unhandled key passes on to parent widgets, which may be watched too
        // and would open the selection again.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dolvero::pos
