/*
 * Asks for a batch number and two dates, and ends as accepted only once all three pass the checks
 * of the button. The getters read the edits at each call and keep no copy, so the checks and the
 * caller see the same values, and the batch must be read while the dialog object still exists.
 */
#include "backoffice/nfe/TFrmCadastraLoteNFE.h"

#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

const QString TFrmCadastraLoteNFE::LoteEmBranco = QStringLiteral("O número do lote não pode estar em branco!!!");
const QString TFrmCadastraLoteNFE::FabricacaoInvalida = QStringLiteral("Data de Fabricação Inválida!!!");
const QString TFrmCadastraLoteNFE::ValidadeInvalida = QStringLiteral("Data de Validade Inválida!!!");

namespace {

// Takes nothing but a full dd/MM/yyyy: a blank or half-typed field, or a day that does not exist
// such as 31/02/2024, gives an invalid QDate, which is what BitBtn1Click tests.
QDate dataDigitada(const QLineEdit *campo)
{
    return QDate::fromString(campo->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TFrmCadastraLoteNFE::TFrmCadastraLoteNFE(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCadastraLoteNFE"));
    setWindowTitle(QStringLiteral("Cadastro de Lote de Medicamentos - NFE"));

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(20);
    MaskEdit1 = campoData(this, QStringLiteral("MaskEdit1"));
    MaskEdit2 = campoData(this, QStringLiteral("MaskEdit2"));
    BitBtn1 = botao(this, QStringLiteral("BitBtn1"), QStringLiteral("Cadastrar o Lote"));

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Número do Lote"), Edit1);
    campos->addRow(QStringLiteral("Data de Fabricação"), MaskEdit1);
    campos->addRow(QStringLiteral("Data de Validade"), MaskEdit2);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(rodape);

    new AvancaComEnter(*this);
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
    Edit1->setFocus(Qt::OtherFocusReason);
}

QString TFrmCadastraLoteNFE::lote() const
{
    return Edit1->text().trimmed();
}

QDate TFrmCadastraLoteNFE::fabricacao() const
{
    return dataDigitada(MaskEdit1);
}

QDate TFrmCadastraLoteNFE::validade() const
{
    return dataDigitada(MaskEdit2);
}

void TFrmCadastraLoteNFE::BitBtn1Click()
{
    // Returns nothing, so each check can notify, focus and leave in one return. The text is left
    // selected for the next keystroke to replace it.
    const auto recusa = [](const QString &mensagem, QLineEdit *campo) {
        showNotice(mensagem);
        campo->setFocus(Qt::OtherFocusReason);
        campo->selectAll();
    };
    // The first failure ends the click, so one attempt shows one notice. A number made only of
    // spaces counts as blank, because lote() trims.
    if (lote().isEmpty())
        return recusa(LoteEmBranco, Edit1);
    if (!fabricacao().isValid())
        return recusa(FabricacaoInvalida, MaskEdit1);
    if (!validade().isValid())
        return recusa(ValidadeInvalida, MaskEdit2);
    accept();
}

} // namespace dolvero::retaguarda
