/*
 * Builds the dialog that asks for a month, a purpose and a stock inventory choice, and runs the
 * file generation from them. A click on the button copies the fields into a PedidoSintegra, hands
 * it to a GeracaoSintegra and turns the result into a message, followed by a focus move or the
 * closing of the dialog where needed. While gera runs, its callbacks refresh the status and let
 * events through, so gerando_ keeps a second click, done and closeEvent from acting in the middle
 * of a generation.
 */
#include "backoffice/sintegra/TSintegra.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/sintegra/GeracaoSintegra.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dolvero::retaguarda {

namespace {

// Qt makes radio buttons exclusive among the children of one parent, so passing the group box as
// dono keeps the purpose and the inventory choices independent.
QRadioButton *opcao(QWidget *dono, const char *nome, const QString &texto)
{
    auto *botao = new QRadioButton(texto, dono);
    botao->setObjectName(QLatin1String(nome));
    return botao;
}

} // namespace

TSintegra::TSintegra(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("TSintegra"));
    setWindowTitle(QStringLiteral("Geração do Arquivo do SINTEGRA"));

    auto *mes = new QGroupBox(QStringLiteral("Mês de Apuração"), this);
    MaskEditMes = new QLineEdit(mes);
    MaskEditMes->setObjectName(QStringLiteral("MaskEditMes"));
    MaskEditMes->setInputMask(QStringLiteral("99/9999"));
    MaskEditMes->setMaximumWidth(90);
    (new QVBoxLayout(mes))->addWidget(MaskEditMes);

    auto *finalidade = new QGroupBox(QStringLiteral("Finalidade do Arquivo"), this);
    RBNormal = opcao(finalidade, "RBNormal", QStringLiteral("Normal"));
    RBRetificacao = opcao(finalidade, "RBRetificacao", QStringLiteral("Retificação"));
    RBNormal->setChecked(true);
    auto *colunaFinalidade = new QVBoxLayout(finalidade);
    colunaFinalidade->addWidget(RBNormal);
    colunaFinalidade->addWidget(RBRetificacao);

    auto *inventario = new QGroupBox(QStringLiteral("Inventário de Estoque de Produtos (REGISTRO 74 DO SINTEGRA)"), this);
    RBNaoGerar = opcao(inventario, "RBNaoGerar", QStringLiteral("Não Gerar o inventário de estoque"));
    RBAnoAnterior = opcao(inventario, "RBAnoAnterior",
                          QStringLiteral("Gerar inventário de estoque com base no dia 31/12 do ano anterior"));
    RBOutraData = opcao(inventario, "RBOutraData", QStringLiteral("Gerar inventário de estoque com base em outra data"));
    RBNaoGerar->setChecked(true);
    MaskEditData = new QLineEdit(inventario);
    MaskEditData->setObjectName(QStringLiteral("MaskEditData"));
    MaskEditData->setInputMask(QStringLiteral("99/99/9999"));
    MaskEditData->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    MaskEditData->setMaximumWidth(110);
    MaskEditData->setEnabled(false);
    auto *grade = new QGridLayout(inventario);
    grade->addWidget(RBNaoGerar, 0, 0, 1, 2);
    grade->addWidget(RBAnoAnterior, 1, 0, 1, 2);
    grade->addWidget(RBOutraData, 2, 0);
    grade->addWidget(MaskEditData, 2, 1);

    auto *status = new QGroupBox(QStringLiteral("Status da Geração"), this);
    LblStatus = new QLabel(status);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    Gauge = new QProgressBar(status);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    // A range of 0 to 0 would make QProgressBar show its busy animation, so the idle bar gets 0 to
    // 1.
    Gauge->setRange(0, 1);
    Gauge->setValue(0);
    auto *colunaStatus = new QVBoxLayout(status);
    colunaStatus->addWidget(LblStatus);
    colunaStatus->addWidget(Gauge);

    BtnGerar = new QPushButton(QStringLiteral("Gerar Arquivo"), this);
    BtnGerar->setObjectName(QStringLiteral("BtnGerar"));
    // Push buttons in a QDialog are auto-default, and Enter in a field could then start a
    // generation.
    BtnGerar->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(mes);
    topo->addWidget(finalidade);
    layout->addLayout(topo);
    layout->addWidget(inventario);
    layout->addWidget(status);
    layout->addWidget(BtnGerar);
    resize(520, 400);

    new AvancaComEnter(*this);
    // toggled fires on checking and unchecking, so the date field follows the option both ways.
    // The initial state is set by hand above, to match RBNaoGerar.
    connect(RBOutraData, &QRadioButton::toggled, this,
            safeSlot(this, [this](bool marcado) { MaskEditData->setEnabled(marcado); }));
    connect(BtnGerar, &QPushButton::clicked, this, safeSlot(this, [this] { BtnGerarClick(); }));
}

void TSintegra::BtnGerarClick()
{
    if (gerando_)
        return;
    PedidoSintegra pedido;
    // With an input mask text() keeps the separators, so an untouched month arrives as "/" and not
    // as an empty text. Judging it is left to gera.
    pedido.mes = MaskEditMes->text();
    pedido.retificacao = RBRetificacao->isChecked();
    pedido.inventario = RBOutraData->isChecked()     ? PedidoSintegra::Inventario::OutraData
                        : RBAnoAnterior->isChecked() ? PedidoSintegra::Inventario::FimDoAnoAnterior
                                                     : PedidoSintegra::Inventario::NaoGerar;
    pedido.dataInventario = MaskEditData->text();

    GeracaoSintegra geracao(dm_);
    geracao.status = [this](const QString &texto) {
        LblStatus->setText(texto);
        deixaPassarEventos();
    };
    geracao.progresso = [this](int feitas, int total) {
        // A total of 0 becomes 1, to stay out of the busy animation. The value is capped because
        // QProgressBar ignores one beyond its maximum: 12 of 10 is shown as 10.
        if (Gauge->maximum() != std::max(total, 1))
            Gauge->setRange(0, std::max(total, 1));
        Gauge->setValue(std::min(feitas, Gauge->maximum()));
        deixaPassarEventos();
    };

    BtnGerar->setEnabled(false);
    gerando_ = true;
    GeracaoSintegra::Resultado resultado;
    try {
        resultado = geracao.gera(pedido);
    } catch (...) {
        // Both are restored before the exception goes on; with gerando_ left true the dialog could
        // neither generate again nor close.
        gerando_ = false;
        BtnGerar->setEnabled(true);
        throw;
    }
    // Must be cleared before the switch: accept() ends in done(), which returns at once while
    // gerando_ is true.
    gerando_ = false;
    switch (resultado) {
    case GeracaoSintegra::Resultado::Gerado:
        showInformation(GeracaoSintegra::Sucesso);
        accept();
        return;
    case GeracaoSintegra::Resultado::MesInvalido:
        // The dialog stays open with the fields as typed, so the month can be corrected and the
        // button used again. After a success the button stays disabled, as the dialog closes.
        BtnGerar->setEnabled(true);
        showNotice(geracao.mensagem());
        MaskEditMes->setFocus(Qt::OtherFocusReason);
        return;
    case GeracaoSintegra::Resultado::DataInventarioInvalida:
        BtnGerar->setEnabled(true);
        showNotice(geracao.mensagem());
        MaskEditData->setFocus(Qt::OtherFocusReason);
        return;
    case GeracaoSintegra::Resultado::Parado:
        BtnGerar->setEnabled(true);
        showError(geracao.mensagem());
        return;
    }
}

void TSintegra::deixaPassarEventos()
{
    ultimosEventos_.deixaPassar();
}

// accept(), reject() and the Escape key all come through here, so one test holds the dialog open
// during a generation.
void TSintegra::done(int resultado)
{
    if (gerando_)
        return;
    QDialog::done(resultado);
}

void TSintegra::closeEvent(QCloseEvent *evento)
{
    // Covers the window's own close button. The running generation still calls back into the
    // labels and the bar of this dialog, so it must stay until gera returns.
    if (gerando_) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

} // namespace dolvero::retaguarda
