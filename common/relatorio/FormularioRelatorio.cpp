#include "common/relatorio/FormularioRelatorio.h"

#include "common/configuracao/DolveroConfig.h"
#include "common/consulta/Consulta.h"
#include "common/impressora/ImprimeMatricial.h"
#include "common/impressora/PrintingError.h"
#include "common/relatorio/SelecionaTipoImpressao.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace dolvero {

FormularioRelatorio::FormularioRelatorio(QString pastaPrograma, QWidget *parent)
    : QDialog(parent)
    , pastaPrograma_(std::move(pastaPrograma))
{
    Opcoes = new QVBoxLayout;

    GBTipoImpressao = new QGroupBox(QStringLiteral("Tipo de Impressão"), this);
    GBTipoImpressao->setObjectName(QStringLiteral("GBTipoImpressao"));
    RBLaser = new QRadioButton(QStringLiteral("Laser ou Tinta"), GBTipoImpressao);
    RBLaser->setObjectName(QStringLiteral("RBLaser"));
    RBMatricial = new QRadioButton(QStringLiteral("Matricial"), GBTipoImpressao);
    RBMatricial->setObjectName(QStringLiteral("RBMatricial"));
    auto *tipos = new QHBoxLayout(GBTipoImpressao);
    tipos->addWidget(RBLaser);
    tipos->addWidget(RBMatricial);
    tipos->addStretch();

    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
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

    RBLaser->setChecked(true);
    SelecionaTipoImpressao(*this, pastaPrograma_);
}

FormularioRelatorio::~FormularioRelatorio()
{
    fechaConsultas(*this);
}

void FormularioRelatorio::BtnImprimirClick()
{
    if (RBMatricial->isChecked())
        imprimeMatricial();
    else
        relatorioLaser().visualiza(this);
}

bool imprimeNaMatricial(const std::function<QStringList()> &linhas, const QString &pastaPrograma)
{
    const QString porta = DolveroConfig(pastaPrograma).portaMatricial().trimmed();
    if (porta.isEmpty()) {
        showNotice(QStringLiteral("Impressora Matricial não configurada neste terminal!!!"));
        return false;
    }
    try {
        ImprimeMatricial(linhas(), porta);
    } catch (const PrintingError &erro) {
        showError(QStringLiteral("Falha na Impressão: ") + erro.message());
        return false;
    }
    return true;
}

void FormularioRelatorio::imprimeMatricial()
{
    imprimeNaMatricial([this] { return textoMatricial(); }, pastaPrograma_);
}

Listagem FormularioRelatorio::listagem()
{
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

void FormularioRelatorio::done(int resultado)
{
    fechaConsultas(*this);
    QDialog::done(resultado);
}

} // namespace dolvero
