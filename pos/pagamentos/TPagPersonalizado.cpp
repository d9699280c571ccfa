/*
 * Builds a credit sale's instalments row by row in the terminal's table and accepts them once they
 * add up to the purchase. Opening the form clears the table; BtnAdicionarClick and BtnExcluirClick
 * change it, and SomaParcelas then shows the new totals. The sum is read from the database while
 * the number of rows comes from the open TBAuxParc query, so that query must be reread after an
 * insertion. BitBtn1Click hands the plan over, and done removes the rows when the form ends in any
 * other way than Ok.
 */
#include "pos/pagamentos/TPagPersonalizado.h"

#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "common/texto/FormatoData.h"
#include "pos/dados/TDatacliente.h"
#include "pos/pagamentos/Parcelamento.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>

namespace dolvero::pos {

const QString TPagPersonalizado::DataInvalida = QStringLiteral("Data Inválida!!!");

namespace {


// Adds a title in column 2 and its value label in column 3 of the given line, and returns the
// value label for the caller to fill. Both labels belong to pai.
QLabel *total(QGridLayout &grade, QWidget *pai, int linha, const QString &titulo, const char *nome)
{
    grade.addWidget(new QLabel(titulo, pai), linha, 2);
    auto *valor = new QLabel(pai);
    valor->setObjectName(QString::fromLatin1(nome));
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grade.addWidget(valor, linha, 3);
    return valor;
}

} // namespace

// SUM over no rows is null in SQL, so COALESCE makes an empty plan come to zero. An aggregate
// without grouping gives one row even then, which somaDasParcelas relies on.
TPagPersonalizado::TPagPersonalizado(TDatacliente &dm, const parcelamento::Venda &venda, QWidget *parent)
    : QDialog(parent)
    , TBSomaParcelas(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("TBSomaParcelas"),
                     QStringLiteral("SELECT COALESCE(SUM(VALOR), 0) AS TOTAL FROM AUXPARCELAMENTO"),
                     {QStringLiteral("WHERE CAIXA = :CAIXA")}, {}, this)
    , dm_(dm)
    , venda_(venda)
    , compra_(venda.compra)
{
    setObjectName(QStringLiteral("PagPersonalizado"));
    setWindowTitle(QStringLiteral("Parcelamento Personalizado"));

    EdtEntrada = new CurrencyEdit(this);
    EdtEntrada->setObjectName(QStringLiteral("EdtEntrada"));
    EdtEntrada->setDisplayFormat(QStringLiteral("R$ 0.00;(R$ 0.00)"));
    EdtVencimento = new QLineEdit(this);
    EdtVencimento->setObjectName(QStringLiteral("EdtVencimento"));
    // The mask fixes the places of digits and slashes but not their sense: 99/99/9999 can be
    // typed, so BtnAdicionarClick still has to parse the date.
    EdtVencimento->setInputMask(QStringLiteral("99/99/9999;_"));
    EdtValorParcela = new CurrencyEdit(this);
    EdtValorParcela->setObjectName(QStringLiteral("EdtValorParcela"));
    EdtValorParcela->setDisplayFormat(QStringLiteral("R$ 0.00;(R$ 0.00)"));
    BtnAdicionar = new QPushButton(QStringLiteral("Adicionar Parcela"), this);
    BtnAdicionar->setObjectName(QStringLiteral("BtnAdicionar"));
    BtnExcluir = new QPushButton(QStringLiteral("Excluir Parcela"), this);
    BtnExcluir->setObjectName(QStringLiteral("BtnExcluir"));
    DBGrid1 = gradeLeitura(this, QStringLiteral("DBGrid1"));
    auto *modelo = new ModeloConsulta(dm_.TBAuxParc,
                                      {{QStringLiteral("VENCIMENTO"), QStringLiteral("Vencimento"),
                                        QStringLiteral("DD/MM/YYYY"), 120},
                                       {QStringLiteral("VALOR"), QStringLiteral("Valor"), QStringLiteral("0.00"), 110}},
                                      DBGrid1);
    BitBtn1 = new QPushButton(QStringLiteral("F12 - Cadastrar o Parcelamento"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // ENTER in a field must not press one of these buttons, which QDialog would otherwise allow.
    for (QPushButton *botao : {BtnAdicionar, BtnExcluir, BitBtn1})
        botao->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Valor da Entrada:"), this), 0, 0);
    layout->addWidget(EdtEntrada, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Vencimento"), this), 1, 0);
    layout->addWidget(EdtVencimento, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Valor da Parcela"), this), 2, 0);
    layout->addWidget(EdtValorParcela, 2, 1);
    layout->addWidget(BtnAdicionar, 3, 0);
    layout->addWidget(BtnExcluir, 3, 1);
    layout->addWidget(DBGrid1, 4, 0, 1, 2);
    LblValorCompra = total(*layout, this, 0, QStringLiteral("Valor da Compra:"), "LblValorCompra");
    LblCadastradas = total(*layout, this, 1, QStringLiteral("Parcelas Cadastradas:"), "LblCadastradas");
    LblACadastrar = total(*layout, this, 2, QStringLiteral("Parcelas a Cadastrar:"), "LblACadastrar");
    layout->addWidget(BitBtn1, 5, 2, 1, 2, Qt::AlignRight);
    layout->setRowStretch(4, 1);
    resize(600, 420);

    new AvancaComEnter(*this);
    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);
    connect(EdtEntrada, &CurrencyEdit::exited, this, safeSlot(this, [this] { EdtEntradaExit(); }));
    connect(BtnAdicionar, &QPushButton::clicked, this, safeSlot(this, [this] { BtnAdicionarClick(); }));
    connect(BtnExcluir, &QPushButton::clicked, this, safeSlot(this, [this] { BtnExcluirClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));

    // FormCreate: the server's date; a new plan on the terminal, due a month on.
    dm_.DataServidor.atualiza();
    // Read once, on opening: the due dates are compared with this day for as long as the form
    // lives.
    Hoje = dm_.DataServidor.linhaAtual()->date(QStringLiteral("DATA")).value_or(QDate());
    // Rows left on the terminal by an earlier plan would count in the sums, so they go before the
    // first SomaParcelas.
    parcelamento::apagaParcelas(dm_, venda_.terminal);
    modelo->acompanha(*DBGrid1);
    EdtVencimento->setText(Hoje.addMonths(1).toString(FormatoData));
    LblValorCompra->setText(compra_.formatCurrency());
    SomaParcelas();
}

void TPagPersonalizado::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A disabled widget cannot take the focus, so the due date gets it when the entry is locked.
    // The cast gives both branches the type QWidget.
    QWidget *primeiro = EdtEntrada->isEnabled() ? static_cast<QWidget *>(EdtEntrada) : EdtVencimento;
    primeiro->setFocus(Qt::OtherFocusReason);
}

// Runs the query anew at each call, so the result follows what is stored at that moment and a row
// counts only after it has been written.
Money TPagPersonalizado::somaDasParcelas()
{
    TBSomaParcelas.fecha();
    TBSomaParcelas.parametro(QStringLiteral("CAIXA"), std::int64_t(venda_.terminal.caixa));
    TBSomaParcelas.abre();
    const Money soma = TBSomaParcelas.linhaAtual()->money(QStringLiteral("TOTAL")).value_or(Money());
    TBSomaParcelas.fecha();
    return soma;
}

int TPagPersonalizado::linhas()
{
    // A closed query counts as no rows. The number is that of the rows loaded in TBAuxParc, not a
    // fresh count from the table.
    return dm_.TBAuxParc.aberta() ? dm_.TBAuxParc.quantidade() : 0;
}

void TPagPersonalizado::SomaParcelas()
{
    const Money entrada = EdtEntrada->value();
    const Money soma = somaDasParcelas();
    // The entry counts as already registered. With a purchase of 100.00, an entry of 20.00 and two
    // rows of 30.00, this shows 80.00 and the next label 20.00.
    LblCadastradas->setText((entrada + soma).formatCurrency());
    LblACadastrar->setText((compra_ - entrada - soma).formatCurrency());
}

void TPagPersonalizado::recusa(QWidget &campo, const QString &mensagem)
{
    showNotice(mensagem);
    campo.setFocus(Qt::OtherFocusReason);
}

bool TPagPersonalizado::EdtEntradaExit()
{
    const QString recusaEntrada = parcelamento::recusaDaEntrada(EdtEntrada->value(), compra_);
    if (!recusaEntrada.isEmpty()) {
        showNotice(recusaEntrada);
        // The refused amount gives way to what was handed over in the sale, and the focus returns
        // to the field for another try.
        EdtEntrada->setValue(venda_.recebido);
        EdtEntrada->setFocus(Qt::OtherFocusReason);
        return false;
    }
    SomaParcelas();
    return true;
}

void TPagPersonalizado::BtnAdicionarClick()
{
    // The checks run from the date to the amount and stop at the first refusal, before anything is
    // written. An incomplete date does not parse and is refused here too.
    const QDate vencimento = QDate::fromString(EdtVencimento->text(), FormatoData);
    if (!vencimento.isValid())
        return recusa(*EdtVencimento, DataInvalida);
    // A due date equal to today is accepted.
    if (vencimento < Hoje)
        return recusa(*EdtVencimento,
                      QStringLiteral("O vencimento do parcelamento não pode ser anterior a data atual!!!"));
    const Money valor = EdtValorParcela->value();
    if (valor <= Money())
        return recusa(*EdtValorParcela, QStringLiteral("O Valor da parcela não pode ser menor ou igual a zero!!!"));
    // The whole remainder may be taken at once. With a purchase of 100.00, an entry of 20.00 and
    // rows of 50.00, 30.00 is left: 30.00 passes and 30.01 is refused.
    if (valor > compra_ - EdtEntrada->value() - somaDasParcelas())
        return recusa(*EdtValorParcela,
                      QStringLiteral("O valor da parcela não pode ser maior que o valor de parcelas a cadastrar!!!"));

    Consulta &parcelas = dm_.TBAuxParc;
    try {
        parcelas.insere();
        parcelas.setCampo(QStringLiteral("CAIXA"), std::int64_t(venda_.terminal.caixa));
        parcelas.setCampo(QStringLiteral("VENCIMENTO"), vencimento);
        parcelas.setCampo(QStringLiteral("VALOR"), fb::toValue(valor));
        parcelas.grava();
    } catch (const std::exception &erro) {
        // A due date the terminal has already: the table's key refuses it,
        // and nothing is left pending.
        parcelas.cancela();
        showError(exceptionText(erro));
        EdtVencimento->setFocus(Qt::OtherFocusReason);
        // Leaving here keeps the typed date and amount, so the operator has only the date to
        // correct.
        return;
    }
    // Must come before linhas(), which counts the loaded rows and has to include the new one.
    parcelas.atualiza();
    // The row was accepted against a remainder that depends on the entry, so the entry may not
    // change while rows exist.
    EdtEntrada->setEnabled(linhas() == 0);
    SomaParcelas();
    // The next date starts from the one just used, and addMonths shortens a day the month lacks:
    // 31/01 gives 28/02 in a common year, and then 28/03, not 31/03. The amount stays in its
    // field, ready for equal instalments.
    EdtVencimento->setText(vencimento.addMonths(1).toString(FormatoData));
    EdtVencimento->setFocus(Qt::OtherFocusReason);
}

void TPagPersonalizado::BtnExcluirClick()
{
    if (linhas() == 0) {
        showNotice(QStringLiteral("Não há parcelas para excluir!!!"));
        return;
    }
    // Answering no skips the deletion alone; the totals below are refreshed either way.
    if (askYesNo(QStringLiteral("Confirma a exclusão?")))
        dm_.TBAuxParc.exclui();
    EdtEntrada->setEnabled(linhas() == 0 && venda_.recebido != Money());
    SomaParcelas();
}

void TPagPersonalizado::BitBtn1Click()
{
    const int parcelas = linhas();
    if (parcelas == 0) {
        showNotice(QStringLiteral("Não há parcelas cadastradas!!!"));
        return;
    }
    const Money entrada = EdtEntrada->value();
    // Asks for exact equality, so a plan that falls short is refused as well as one left too high.
    if (compra_ != entrada + somaDasParcelas()) {
        showNotice(QStringLiteral("O valor total das parcelas cadastradas deve ser igual ao valor da compra!!!"));
        return;
    }
    // An entry of 20.00 with rows of 50.00 and 30.00 makes 3 instalments; two rows of 50.00
    // without entry make 2.
    const int numero = parcelas + (entrada != Money() ? 1 : 0);
    parcelamento::gravaPlano(dm_, numero, entrada);
    emit planoGravado(numero, entrada);
    endModal(*this, ModalResult::Ok);
}

void TPagPersonalizado::done(int resultado)
{
    // QDialog brings ESC and the closing of the window here through reject, so this one place
    // covers them. With Ok the rows must stay, because they are the plan.
    if (resultado != int(ModalResult::Ok))
        guardHandler(this, [this] { parcelamento::apagaParcelas(dm_, venda_.terminal); });
    TDatacliente::FechaQuery(*this);
    QDialog::done(resultado);
}

bool TPagPersonalizado::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F12) {
        guardHandler(this, [this] { BitBtn1Click(); });
        // The key ends here; passed on, it could reach keyPressEvent and register the plan again.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TPagPersonalizado::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        guardHandler(this, [this] { BitBtn1Click(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace dolvero::pos
