/*
 * Takes one card payment and stores it as a row for the terminal. The constructor fills the lists
 * and opens the data module's TBAuxCartao on the terminal's CAIXA, and that query must stay open
 * until the amount field is left. Leaving the field runs hhfCurrencyEdit3Exit, which validates,
 * inserts the row, emits the amount and ends the form. The flag gravado_ keeps this to one row per
 * form, and done closes both queries.
 */
#include "pos/pagamentos/TCartao.h"

#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"
#include "pos/pagamentos/PaginaPagamento.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace dolvero::pos {

namespace {

// Three of them end in a blank, as they have always been kept.
const char16_t *const Fixas[] = {u"AMERICAN EXPRESS", u"AURA",      u"CARTÃO PRÓPRIO", u"DINERS",     u"FININVEST ",
                                 u"HIPERCARD",        u"JCB",       u"LOSANGO",        u"MASTERCARD", u"PRIVATE LABEL ",
                                 u"REDESHOP",         u"SIDECARD ", u"SOLLO",          u"SOROCRED",   u"VISA"};

} // namespace

// The register's names are put in capitals because the sort compares character codes, where small
// letters would come after all capitals.
QStringList TCartao::administradoras(const QStringList &doCadastro)
{
    QStringList lista;
    for (const char16_t *fixa : Fixas)
        lista << QString::fromUtf16(fixa);
    for (const QString &bandeira : doCadastro)
        lista << bandeira.toUpper();
    // In alphabetical order, an accented letter with its plain one, whatever
    // the computer's language.
    const auto chave = [](const QString &texto) {
        QString semAcento;
        // Decomposing splits an accented letter into its plain letter and a mark, and the marks
        // are dropped: "CARTÃO PRÓPRIO" is sorted as "CARTAO PROPRIO". The key serves only the
        // comparison; the list keeps its accents.
        for (const QChar c : texto.normalized(QString::NormalizationForm_D)) {
            if (c.category() != QChar::Mark_NonSpacing)
                semAcento += c;
        }
        return semAcento;
    };
    // A stable sort keeps names with equal keys in the order they were added, so a fixed brand
    // stands before the register's same name.
    std::stable_sort(lista.begin(), lista.end(), [&](const QString &a, const QString &b) { return chave(a) < chave(b); });
    return lista;
}

TCartao::TCartao(TDatacliente &dm, const Terminal &terminal, QWidget *parent)
    : QDialog(parent)
    , TBCartoes(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("TBCartoes"),
                QStringLiteral("SELECT DESCRICAO FROM CARTOES"), {}, {}, this)
    , dm_(dm)
    , terminal_(terminal)
{
    setObjectName(QStringLiteral("Cartao"));
    setWindowTitle(QStringLiteral("Cartao"));
    abrePorCimaDoPagamento(*this);

    CbAdministradora = new QComboBox(this);
    CbAdministradora->setObjectName(QStringLiteral("CbAdministradora"));
    CbOperacao = new QComboBox(this);
    CbOperacao->setObjectName(QStringLiteral("CbOperacao"));
    CbOperacao->addItems({QStringLiteral("CRÉDITO"), QStringLiteral("DÉBITO")});
    // Nothing is chosen beforehand, so the check on leaving the amount can tell that the operator
    // has not picked an operation.
    CbOperacao->setCurrentIndex(-1);
    hhfCurrencyEdit3 = new CurrencyEdit(this);
    hhfCurrencyEdit3->setObjectName(QStringLiteral("hhfCurrencyEdit3"));
    hhfCurrencyEdit3->setDisplayFormat(QStringLiteral("R$ 0.00;(R$ 0.00)"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Administradora"), this), 0, 0);
    layout->addWidget(CbAdministradora, 1, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Operação"), this), 2, 0);
    layout->addWidget(CbOperacao, 3, 0);
    layout->addWidget(new QLabel(QStringLiteral("Valor"), this), 2, 1);
    layout->addWidget(hhfCurrencyEdit3, 3, 1);

    new AvancaComEnter(*this);
    connect(hhfCurrencyEdit3, &CurrencyEdit::exited, this, safeSlot(this, [this] { hhfCurrencyEdit3Exit(); }));

    Consulta &cartoes = dm_.TBAuxCartao;
    cartoes.fecha();
    cartoes.parametro(QStringLiteral("CAIXA"), std::int64_t(terminal_.caixa));
    cartoes.abre();
    TBCartoes.abre();
    QStringList doCadastro;
    for (const fb::Row &linha : TBCartoes.linhas())
        doCadastro << linha.string(QStringLiteral("DESCRICAO"));
    CbAdministradora->addItems(administradoras(doCadastro));
    // Filling an empty combo box selects its first entry; this undoes it, or the first brand would
    // pass as the operator's choice.
    CbAdministradora->setCurrentIndex(-1);
    CbAdministradora->setFocus(Qt::OtherFocusReason);
}

void TCartao::hhfCurrencyEdit3Exit()
{
    // Once the row is stored, a further exit of the field, such as one caused by the form closing,
    // must not insert a second one.
    if (gravado_)
        return;
    // Checks run in the order of the fields, and the first that fails shows its notice, moves the
    // focus to its field and stores nothing.
    if (CbAdministradora->currentIndex() < 0) {
        showNotice(QStringLiteral("Você deve selecionar uma Administradora do Cartão!!!"));
        CbAdministradora->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (CbOperacao->currentIndex() < 0) {
        showNotice(QStringLiteral("Você deve selecionar o tipo de operação do Cartão!!!"));
        CbOperacao->setFocus(Qt::OtherFocusReason);
        return;
    }
    const Money valor = hhfCurrencyEdit3->value();
    if (valor <= Money()) {
        showNotice(QStringLiteral("O valor a pagar não pode ser nulo ou negativo!!!"));
        hhfCurrencyEdit3->setFocus(Qt::OtherFocusReason);
        return;
    }
    Consulta &cartoes = dm_.TBAuxCartao;
    try {
        cartoes.insere();
        cartoes.setCampo(QStringLiteral("CAIXA"), std::int64_t(terminal_.caixa));
        cartoes.setCampo(QStringLiteral("BANDEIRA"), CbAdministradora->currentText());
        cartoes.setCampo(QStringLiteral("VALORTOTAL"), fb::toValue(valor));
        cartoes.setCampo(QStringLiteral("TEF"), QStringLiteral("N"));
        cartoes.grava();
    } catch (...) {
        // Drops the half-filled row before passing the failure on. The flag is still false at this
        // point, so leaving the amount again can try once more.
        cartoes.cancela();
        throw;
    }
    // Set before the signal and the closing, since either may move the focus and bring control
    // back into this method.
    gravado_ = true;
    emit cartaoGravado(valor);
    endModal(*this, ModalResult::Ok);
}

// QDialog's reject, which ESC triggers, also passes through here, so the queries are closed
// without a payment too.
void TCartao::done(int resultado)
{
    dm_.TBAuxCartao.fecha();
    TBCartoes.fecha();
    QDialog::done(resultado);
}

} // namespace dolvero::pos
