/*
 * Builds the window a report is printed from and carries a press of the print button through to a
 * preview. The press hands two functions to imprime, which calls the one for the chosen layout; by
 * default both go through listagem(), which a derived form supplies. A refused option leaves as an
 * exception from inside that call, so no preview opens.
 */
#include "common/relatorio/FormularioRelatorio.h"

#include "common/consulta/Consulta.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "common/texto/FormatoData.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace dolvero {

const QString FormularioRelatorio::DataInvalida = QStringLiteral("Data Inválida!!!");

FormularioRelatorio::FormularioRelatorio(QString pastaPrograma, QWidget *parent)
    : QDialog(parent)
    , pastaPrograma_(std::move(pastaPrograma))
{
    // Has no parent until addLayout below puts it into the form's layout, which then owns it.
    Opcoes = new QVBoxLayout;

    GBTipoImpressao = new TipoImpressao(pastaPrograma_, this);
    RBLaser = GBTipoImpressao->RBLaser;
    RBMatricial = GBTipoImpressao->RBMatricial;

    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    // In a QDialog push buttons are auto-default unless told otherwise, and Enter in a text field
    // would then press one of them.
    for (QPushButton *botao : {BtnImprimir, BtnFechar})
        botao->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(BtnFechar);

    auto *tela = new QVBoxLayout(this);
    tela->addLayout(Opcoes);
    tela->addWidget(GBTipoImpressao);
    tela->addStretch();
    tela->addLayout(botoes);

    connect(BtnImprimir, &QPushButton::clicked, this, safeSlot(this, [this] { BtnImprimirClick(); }));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

FormularioRelatorio::~FormularioRelatorio()
{
    // Covers a form destroyed without passing through done(), which closes the datasets when the
    // dialog is dismissed.
    fechaConsultas(*this);
}

void FormularioRelatorio::BtnImprimirClick()
{
    imprime({windowTitle(), [this] { return relatorioLaser(); }, [this] { return textoMatricial(); }},
            GBTipoImpressao->matricial(), this, pastaPrograma_);
}

Listagem FormularioRelatorio::listagem()
{
    // Reached when a derived form overrides neither this nor the layout function being printed; it
    // shows up at the press, not at compile time.
    throw std::logic_error("a report form gives its listing, or its two layouts");
}

Relatorio FormularioRelatorio::relatorioLaser()
{
    return listagem().relatorio();
}

QStringList FormularioRelatorio::textoMatricial()
{
    return listagem().textoMatricial();
}

QDate FormularioRelatorio::dataDoCampo(QLineEdit *campo)
{
    // An empty field gives an invalid date too, so it is refused like a mistyped one.
    const QDate data = QDate::fromString(campo->text().trimmed(), FormatoData);
    if (!data.isValid()) {
        showNotice(DataInvalida);
        campo->setFocus(Qt::OtherFocusReason);
        campo->selectAll();
        throw OperacaoRecusada(DataInvalida.toStdString());
    }
    return data;
}

QString FormularioRelatorio::linhaPeriodo(const QLineEdit &de, const QLineEdit &ate)
{
    return QStringLiteral("Período: De ") + de.text() + QStringLiteral(" até ") + ate.text();
}

void FormularioRelatorio::done(int resultado)
{
    fechaConsultas(*this);
    QDialog::done(resultado);
}

} // namespace dolvero
