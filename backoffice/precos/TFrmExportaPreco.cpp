/*
 * Runs four queries (products, laboratories, classes, subclasses) with one cut-off date, turns
 * their rows into script lines in memory, writes these to the .SQL file and has it compressed into
 * the .EXP file. desde() supplies the date, BtnGerarClick opens the queries and stops when they
 * are all empty, and geraArquivos builds both files and moves the gauges. The queries stay open
 * until geraArquivos returns, since it takes its rows from them. The .EXP may then go to the mail
 * program as an attachment.
 */
#include "backoffice/precos/TFrmExportaPreco.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/precos/ConsultasPrecos.h"
#include "backoffice/precos/ScriptPrecos.h"
#include "common/configuracao/GravaArquivo.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/CursorEspera.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"
#include "common/texto/Latin1.h"
#include "common/texto/FormatoData.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace dolvero::retaguarda {

const QString TFrmExportaPreco::ArquivoSql = QStringLiteral("EXPORTAPRODUTOS.SQL");
const QString TFrmExportaPreco::ArquivoExp = QStringLiteral("EXPORTAPRODUTOS.EXP");
const QString TFrmExportaPreco::NenhumaAlteracao = QStringLiteral("Nenhuma alteração para exportar!!!");
const QString TFrmExportaPreco::FalhaAnexar = QStringLiteral("Falha ao anexar o arquivo ao email!!!");

namespace {

// The four queries share this parameter name, so BtnGerarClick can set the date on them in one
// loop.
const QString ParametroData = QStringLiteral("DATAULTIMAALTERACAO");
// Every row: none was changed before this day.
const QDate Sempre(1950, 1, 1);

QProgressBar *gauge(QWidget *dono, const QString &nome)
{
    auto *g = new QProgressBar(dono);
    g->setObjectName(nome);
    // The range is 0 to 1 because QProgressBar shows a busy animation when minimum and maximum are
    // both 0. It also lets an empty section show as full with the value 1.
    g->setRange(0, 1);
    g->setValue(0);
    return g;
}

} // namespace

TFrmExportaPreco::TFrmExportaPreco(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , QProdutos(dm.cria(consultas::QExpProdutos, *this))
    , QLaboratorios(dm.cria(consultas::QExpLaboratorios, *this))
    , QSecao(dm.cria(consultas::QExpSecao, *this))
    , QSubsecao(dm.cria(consultas::QExpSubsecao, *this))
    , dm_(dm)
{
    setObjectName(QStringLiteral("FrmExportaPreco"));
    setWindowTitle(QStringLiteral("Exportação de Preços de Produtos"));

    auto *escolha = new QGroupBox(this);
    RBTodos = new QRadioButton(QStringLiteral("Exportar todos os produtos"), escolha);
    RBTodos->setObjectName(QStringLiteral("RBTodos"));
    RBModificados = new QRadioButton(QStringLiteral("Exportar somente produtos modificados desde"), escolha);
    RBModificados->setObjectName(QStringLiteral("RBModificados"));
    EditData = new QLineEdit(escolha);
    EditData->setObjectName(QStringLiteral("EditData"));
    EditData->setInputMask(QStringLiteral("99/99/9999"));
    // Proposes the last week: opened on the 15th, the field shows the 8th.
    EditData->setText(Clock::today().addDays(-7).toString(FormatoData));
    EditData->setMaximumWidth(110);
    RBTodos->setChecked(true);
    // RBModificados starts unchecked and emits no toggled signal at this point, so the first state
    // of the field has to be set by hand.
    EditData->setEnabled(false);
    auto *grade = new QGridLayout(escolha);
    grade->addWidget(RBTodos, 0, 0, 1, 2);
    grade->addWidget(RBModificados, 1, 0);
    grade->addWidget(EditData, 1, 1);

    CBEstoques = new QCheckBox(QStringLiteral("Exportar Estoque Mínimo e Estoque Ideal"), this);
    CBEstoques->setObjectName(QStringLiteral("CBEstoques"));
    CBEstoques->setChecked(true);
    CBAnexar = new QCheckBox(QStringLiteral("Anexar ao Microsoft Outlook após gerar o arquivo"), this);
    CBAnexar->setObjectName(QStringLiteral("CBAnexar"));
    CBAnexar->setChecked(true);

    auto *progresso = new QGridLayout;
    GaugeProdutos = gauge(this, QStringLiteral("GaugeProdutos"));
    GaugeLaboratorios = gauge(this, QStringLiteral("GaugeLaboratorios"));
    GaugeClasse = gauge(this, QStringLiteral("GaugeClasse"));
    GaugeSubclasse = gauge(this, QStringLiteral("GaugeSubclasse"));
    int linha = 0;
    for (const auto &[titulo, g] : {std::pair{QStringLiteral("Produtos"), GaugeProdutos},
                                    std::pair{QStringLiteral("Laboratórios"), GaugeLaboratorios},
                                    std::pair{QStringLiteral("Classe"), GaugeClasse},
                                    std::pair{QStringLiteral("Subclasse"), GaugeSubclasse}}) {
        progresso->addWidget(new QLabel(titulo, this), linha, 0);
        // The row number advances only here, after the label has used it, so each title and its
        // gauge share a row: Produtos on 0, Subclasse on 3.
        progresso->addWidget(g, linha++, 1);
    }

    BtnGerar = new QPushButton(QStringLiteral("Gerar Arquivo de Exportação"), this);
    BtnGerar->setObjectName(QStringLiteral("BtnGerar"));
    // Push buttons in a QDialog are auto-default, and Enter in a field could click this one.
    // Turned off so that typing the date does not start an export.
    BtnGerar->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(escolha);
    layout->addWidget(CBEstoques);
    layout->addWidget(CBAnexar);
    layout->addLayout(progresso);
    layout->addWidget(BtnGerar);
    resize(460, 320);

    new AvancaComEnter(*this);
    connect(RBModificados, &QRadioButton::toggled, this,
            safeSlot(this, [this](bool marcado) { EditData->setEnabled(marcado); }));
    connect(BtnGerar, &QPushButton::clicked, this, safeSlot(this, [this] { BtnGerarClick(); }));
}

std::optional<QDate> TFrmExportaPreco::desde()
{
    // Exporting everything is the same search with a very early date, so the queries need no
    // second form.
    if (RBTodos->isChecked())
        return Sempre;
    // A half-filled mask or an impossible day such as 31/02 gives an invalid QDate, which ends in
    // the notice below and an empty result.
    const QDate data = QDate::fromString(EditData->text(), FormatoData);
    if (data.isValid())
        return data;
    showNotice(QStringLiteral("Data inválida!!!"));
    EditData->setFocus(Qt::OtherFocusReason);
    return std::nullopt;
}

void TFrmExportaPreco::BtnGerarClick()
{
    const std::optional<QDate> data = desde();
    if (!data)
        return;
    // Stays disabled while the files are made. Each path below that leaves the window open must
    // enable it again, or no second attempt is possible.
    BtnGerar->setEnabled(false);
    // An earlier attempt may have left a gauge at, say, 250 of 250; it goes back to empty before
    // the new count is known.
    for (QProgressBar *g : {GaugeProdutos, GaugeLaboratorios, GaugeClasse, GaugeSubclasse}) {
        g->setRange(0, 1);
        g->setValue(0);
    }
    const QDir pasta(dm_.pastaPrograma());
    const QString sql = pasta.filePath(ArquivoSql);
    const QString exp = pasta.filePath(ArquivoExp);
    try {
        CursorEspera espera;
        int linhas = 0;
        // All four are opened before anything is written, so the total is known first. With 0
        // products, 0 laboratories, 2 classes and 0 subclasses the total is 2, and the export goes
        // on with the classes alone.
        for (Consulta *consulta : {&QProdutos, &QLaboratorios, &QSecao, &QSubsecao}) {
            // An attempt that ended early leaves the queries open, so each is closed before it
            // gets the new date.
            consulta->fecha();
            consulta->parametro(ParametroData, *data);
            consulta->abre();
            linhas += consulta->quantidade();
        }
        if (linhas == 0) {
            BtnGerar->setEnabled(true);
            showNotice(NenhumaAlteracao);
            return;
        }
        if (!geraArquivos(sql, exp)) {
            // geraArquivos has already shown the message; only the button is left to restore.
            BtnGerar->setEnabled(true);
            return;
        }
    } catch (...) {
        // Restores the button before the exception goes on to the handler around the slot.
        BtnGerar->setEnabled(true);
        throw;
    }
    for (Consulta *consulta : {&QProdutos, &QLaboratorios, &QSecao, &QSubsecao})
        consulta->fecha();

    if (CBAnexar->isChecked()) {
        const QStringList mensagem{
            QStringLiteral("to="), QStringLiteral("subject=Atualização de Produtos"),
            QStringLiteral("body=Segue em anexo, o arquivo para atualização de preços!!! Salve o arquivo em anexo na pasta ")
                + QDir::toNativeSeparators(pasta.absolutePath()),
            QStringLiteral("attachment0=") + exp};
        // Any result other than 0 counts as failure. The window then stays open, with both files
        // already made, and another click generates them anew.
        if (dm_.EnviaEmail(mensagem) != 0) {
            BtnGerar->setEnabled(true);
            showError(FalhaAnexar);
            return;
        }
        accept();
        return;
    }
    showInformation(QStringLiteral("Foi gerado o arquivo ") + QDir::toNativeSeparators(sql));
    accept();
}

bool TFrmExportaPreco::geraArquivos(const QString &sql, const QString &exp)
{
    const FormaScript produtos =
        CBEstoques->isChecked() ? FormaScript::ProdutosComEstoques : FormaScript::ProdutosSemEstoques;
    // The order here is the order of the sections in the script. The gauges array below is read
    // with the same index, so a change to one list must be made in the other.
    const std::pair<Consulta *, FormaScript> secoes[] = {{&QProdutos, produtos},
                                                         {&QLaboratorios, FormaScript::Laboratorios},
                                                         {&QSecao, FormaScript::Classes},
                                                         {&QSubsecao, FormaScript::Subclasses}};
    QProgressBar *const gauges[] = {GaugeProdutos, GaugeLaboratorios, GaugeClasse, GaugeSubclasse};

    QByteArray conteudo;
    // Adds one line, with its CR LF, to the script in memory. A character outside Latin-1 throws,
    // and as nothing is on disk until every section is built, the files of an earlier export are
    // left as they were.
    const auto escreve = [&conteudo](const QString &linha) {
        const std::optional<QByteArray> bytes = encodeLatin1(linha);
        if (!bytes)
            throw std::runtime_error(
                QStringLiteral("A linha tem um caractere que o arquivo não guarda: %1").arg(linha).toStdString());
        conteudo += *bytes + "\r\n";
    };
    for (std::size_t i = 0; i < std::size(secoes); ++i) {
        const auto &[consulta, forma] = secoes[i];
        QProgressBar *g = gauges[i];
        const std::vector<fb::Row> &linhas = consulta->linhas();
        if (linhas.empty()) {
            // Nothing of the kind: no section, and its gauge full.
            g->setValue(1);
            // Skips the commit line too, so an empty section leaves no trace in the script.
            continue;
        }
        // One step per row: with 250 rows the gauge is full when the 250th line has been added.
        g->setRange(0, int(linhas.size()));
        const ComandoScript &comando = comandoScript(forma);
        int feitas = 0;
        for (const fb::Row &linha : linhas) {
            escreve(linhaScript(comando, linha));
            g->setValue(++feitas);
            // Lets the window repaint during a long section. User input is excluded in
            // ultimosEventos_, so clicks and keys are not handled in the middle of the loop.
            deixaPassarEventos();
        }
        // Each section that has rows ends with its own commit line, after its last row.
        escreve(CommitWork);
    }

    QString falha;
    // The script must be on disk before the next step, which compresses it from its path.
    if (!gravaArquivoInteiro(sql, conteudo, &falha)) {
        showError(QStringLiteral("Falha ao gravar o arquivo %1!!!\n%2").arg(QDir::toNativeSeparators(sql), falha));
        return false;
    }
    try {
        // Reports failure by exception, turned here into a message and false. The .SQL just
        // written stays in the folder.
        dm_.CompactarArquivo(sql, exp);
    } catch (const std::exception &erro) {
        showError(QStringLiteral("Falha ao compactar o arquivo %1!!!\n%2")
                      .arg(QDir::toNativeSeparators(sql), exceptionText(erro)));
        return false;
    }
    return true;
}

void TFrmExportaPreco::deixaPassarEventos()
{
    ultimosEventos_.deixaPassar();
}

void TFrmExportaPreco::done(int resultado)
{
    // QDialog's accept() and reject() both end in done(), so the queries are closed whether the
    // export succeeded or the window was dismissed.
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

} // namespace dolvero::retaguarda
