/*
 * Builds a small dialog of two slip-number fields and one button, and turns the typed pair into a
 * preview. Both fields come from one helper, which gives them the same starting text, hint and
 * upper-casing validator. A click reads them, fetches the rows through dm_ and hands those rows to
 * the report before the window closes.
 */
#include "backoffice/cobranca/TSegundaVia.h"

#include "backoffice/cobranca/RelatorioBoleto.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/janelas/HandlerGuard.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace dolvero::retaguarda {

const QString TSegundaVia::TextoInicial = QStringLiteral("XXXBYYYYYY");
const QString TSegundaVia::Dica = QStringLiteral(
    "onde x é o código do banco que deve ter 3 número e Y é o número do boleto que deve ter 6 números");

namespace {

// Takes every text, in capitals.
class Maiusculas : public QValidator
{
public:
    using QValidator::QValidator;
    // The text comes by reference, so the field shows what is written back: 104b000001 becomes
    // 104B000001. The result is Acceptable whatever the text, so a half-typed number is not held
    // back.
    State validate(QString &texto, int &) const override
    {
        texto = texto.toUpper();
        return Acceptable;
    }
};

QLineEdit *editBoleto(QWidget *dono)
{
    auto *e = new QLineEdit(TSegundaVia::TextoInicial, dono);
    e->setValidator(new Maiusculas(e));
    e->setToolTip(TSegundaVia::Dica);
    return e;
}

} // namespace

TSegundaVia::TSegundaVia(TDatacliente &dm, QWidget *parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("TSegundaVia"));
    setWindowTitle(QStringLiteral("Segunda Via de Boletos"));
    auto *grade = new QGridLayout(this);
    Edit1 = editBoleto(this);
    Edit2 = editBoleto(this);
    grade->addWidget(new QLabel(QStringLiteral("N° do Boleto Inicial"), this), 0, 0);
    grade->addWidget(Edit1, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("N° do Boleto Final"), this), 1, 0);
    grade->addWidget(Edit2, 1, 1);
    BitBtn1 = new QPushButton(QStringLiteral("Imprimir"), this);
    BitBtn1->setDefault(true);
    grade->addWidget(BitBtn1, 2, 1);
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
}

TSegundaVia::~TSegundaVia() = default;

void TSegundaVia::BitBtn1Click()
{
    // Upper-cased again because a text put in with setText does not pass through the validator.
    std::vector<fb::Row> boletos =
        LinhasBoletosSegundaVia(dm_.IBDolvero, Edit1->text().toUpper(), Edit2->text().toUpper());
    RelatorioBoleto(std::move(boletos), true).visualiza(this);
    close();
}

} // namespace dolvero::retaguarda
