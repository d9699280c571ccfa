/*
 * Offers the options of a slip report and runs the query behind it. The laser and dot-matrix
 * versions both start from periodoEscolhido, which checks the options, runs the query for the
 * chosen kind and returns the rows together with the options. A refusal leaves it as an exception,
 * so neither version goes on to build a report. The bank list is read once, during construction,
 * while the slip queries run again for each report.
 */
#include "backoffice/cobranca/TRelBoletos.h"

#include "backoffice/cobranca/ConsultasCobranca.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/EditData.h"
#include "common/janelas/HandlerGuard.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

const QString TRelBoletos::MensagemSemBanco = QStringLiteral("Selecione o banco desejado!!!");
const QString TRelBoletos::MensagemPeriodoInvalido =
    QStringLiteral("A data final do período não pode ser menor que a data inicial!!!");

TRelBoletos::TRelBoletos(TDatacliente &dm, QWidget *parent)
    : FormularioRelatorio(dm.pastaPrograma(), parent)
    , QBancos(dm.cria(consultas::QBancosBoleto, *this))
    , QBoletosEmitidos(dm.cria(consultas::QBoletosEmitidos, *this))
    , QBoletosRecebidos(dm.cria(consultas::QBoletosRecebidos, *this))
    , dm_(dm)
{
    setObjectName(QStringLiteral("TRelBoletos"));
    setWindowTitle(QStringLiteral("Relatório de Boletos"));

    auto *tipo = new QGroupBox(QStringLiteral("Tipo de Relatório"), this);
    RBEmitidos = new QRadioButton(QStringLiteral("Boletos Emitidos"), tipo);
    RBEmitidos->setObjectName(QStringLiteral("RBEmitidos"));
    RBRecebidos = new QRadioButton(QStringLiteral("Boletos Recebidos"), tipo);
    RBRecebidos->setObjectName(QStringLiteral("RBRecebidos"));
    auto *linhaTipo = new QHBoxLayout(tipo);
    linhaTipo->addWidget(RBEmitidos);
    linhaTipo->addWidget(RBRecebidos);
    linhaTipo->addStretch();
    Opcoes->addWidget(tipo);

    auto *periodo = new QGroupBox(QStringLiteral("Período do Relatório"), this);
    LblPeriodo = new QLabel(periodo);
    DataInicial = editData(periodo);
    DataInicial->setObjectName(QStringLiteral("DataInicial"));
    DataFinal = editData(periodo);
    DataFinal->setObjectName(QStringLiteral("DataFinal"));
    auto *linhaPeriodo = new QHBoxLayout(periodo);
    linhaPeriodo->addWidget(LblPeriodo);
    linhaPeriodo->addWidget(DataInicial);
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("e"), periodo));
    linhaPeriodo->addWidget(DataFinal);
    linhaPeriodo->addStretch();
    Opcoes->addWidget(periodo);

    auto *banco = new QGroupBox(QStringLiteral("Banco"), this);
    CBBanco = new QComboBox(banco);
    CBBanco->setObjectName(QStringLiteral("CBBanco"));
    CBBanco->setMinimumWidth(260);
    auto *colunaBanco = new QVBoxLayout(banco);
    colunaBanco->addWidget(new QLabel(QStringLiteral("Selecione o banco desejado"), banco));
    colunaBanco->addWidget(CBBanco);
    Opcoes->addWidget(banco);

    // Connected before the button is checked, because that first toggle is what gives LblPeriodo
    // its initial text. RBRecebidos needs no connection of its own: the two exclude each other, so
    // choosing it toggles RBEmitidos.
    connect(RBEmitidos, &QRadioButton::toggled, this, safeSlot(this, [this] { TipoRelatorioClick(); }));
    RBEmitidos->setChecked(true);
    FormCreate();
}

TRelBoletos::~TRelBoletos() = default;

void TRelBoletos::FormCreate()
{
    QBancos.abre();
    QBancos.leTudo();
    for (const fb::Row &b : QBancos.linhas()) {
        // A bank with a null number is still listed but carries an invalid QVariant, which
        // periodoEscolhido refuses.
        const std::optional<std::int64_t> numero = b.integer(colunas::QBancosBoleto::CodigoBoleto);
        CBBanco->addItem(b.string(colunas::QBancosBoleto::Descricao),
                         numero ? QVariant::fromValue(*numero) : QVariant());
    }
    // Adding the first item selects it; this reset makes the user pick a bank on purpose.
    CBBanco->setCurrentIndex(-1);
}

void TRelBoletos::TipoRelatorioClick()
{
    LblPeriodo->setText(RBEmitidos->isChecked() ? QStringLiteral("Boletos vencidos entre")
                                                : QStringLiteral("Boletos recebidos entre"));
}

PeriodoBoletos TRelBoletos::periodoEscolhido()
{
    // No selection and a bank without a number both end as an invalid QVariant, so one test covers
    // the two cases.
    const QVariant banco = CBBanco->currentIndex() >= 0 ? CBBanco->currentData() : QVariant();
    if (!banco.isValid()) {
        showNotice(MensagemSemBanco);
        CBBanco->setFocus(Qt::OtherFocusReason);
        // The focus is moved before the throw, since nothing after it runs. Throwing also spares
        // the callers a test for an empty result.
        throw OperacaoRecusada(MensagemSemBanco.toStdString());
    }
    PeriodoBoletos p;
    p.tipo = RBEmitidos->isChecked() ? TipoRelatorioBoletos::Emitidos : TipoRelatorioBoletos::Recebidos;
    // The caption is kept for the report, while the query below is given the bank's number.
    p.banco = CBBanco->currentText();
    p.inicio = DataInicial->date();
    p.fim = DataFinal->date();
    // Equal dates pass: from 10/03 to 10/03 is a period of one day, and only an end such as 09/03
    // is refused.
    if (p.fim < p.inicio) {
        showNotice(MensagemPeriodoInvalido);
        DataFinal->setFocus(Qt::OtherFocusReason);
        throw OperacaoRecusada(MensagemPeriodoInvalido.toStdString());
    }
    // Both queries take the same three parameters, so the kind of report only decides which of
    // them runs.
    Consulta &boletos = p.tipo == TipoRelatorioBoletos::Emitidos ? QBoletosEmitidos : QBoletosRecebidos;
    // The query may still be open from an earlier report in this window, so it is closed before
    // the parameters change and opened again after them.
    boletos.fecha();
    boletos.parametro(QStringLiteral("DATAINICIAL"), p.inicio);
    boletos.parametro(QStringLiteral("DATAFINAL"), p.fim);
    boletos.parametro(QStringLiteral("BANCO"), std::int64_t(banco.toLongLong()));
    boletos.abre();
    boletos.leTudo();
    p.linhas = boletos.linhas();
    return p;
}

// The options are read again on each call, so a report follows what the window shows at that
// moment.
Relatorio TRelBoletos::relatorioLaser()
{
    return relatorioBoletos(periodoEscolhido());
}

QStringList TRelBoletos::textoMatricial()
{
    return relatorioBoletosMatricial(periodoEscolhido());
}

} // namespace dolvero::retaguarda
