/*
 * Computes a preview of what an agreement's customers owe up to a limit date, then generates the
 * remittance with its file and printed statements. The preview lives in a table with rows per
 * terminal: CalcularClick fills it, and choosing another agreement or closing the window empties
 * it. GerarClick runs the same procedure in its generating mode and ties database and file
 * together: the file is written under a temporary name before the commit and gets its final name
 * after it. IBTRemessa is shared by the procedure and the file's query, so the query can read a
 * remittance not yet committed.
 */
#include "backoffice/convenios/TGeraRemessaConvenio.h"

#include "backoffice/convenios/ArquivoRemessaConvenio.h"
#include "backoffice/convenios/ConsultasConvenios.h"
#include "backoffice/convenios/ImprimeRemessa.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/consulta/PesquisaTexto.h"
#include "common/dados/RepeteTransacao.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"
#include "common/relatorio/TipoImpressao.h"
#include "common/janelas/AparenciaFormulario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace dolvero::retaguarda {

const QString TGeraRemessaConvenio::RemessaEmAberto =
    QStringLiteral("Existe uma remessa em aberto para este convênio!!! Para gerar ");

namespace {

// Serves both as the column read from the terminal's record and as the parameter of the preview,
// its deletion and the procedure.
const QString Caixa = QStringLiteral("CAIXA");
// The key passed to the procedure as CONVENIO. The grid's "Código" column shows another field,
// CodigoInterno, which is the one that names the file.
constexpr Coluna Codigo = colunas::QConveniosPesquisa::Codigo;
constexpr Coluna Nome = colunas::QConveniosPesquisa::Nome;


} // namespace

// QArquivoRemessa is created on IBTRemessa like the procedure: on another transaction it could not
// see the remittance before the commit, and the file has to be written by then. TBAuxConvenio is
// outside it and sees the preview only once committed.
TGeraRemessaConvenio::TGeraRemessaConvenio(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , QConvenios(dm.cria(consultas::QConveniosPesquisa, *this))
    , TBAuxConvenio(dm.cria(consultas::TBAuxConvenio, *this))
    , QRemessaAberta(dm.cria(consultas::QRemessaAberta, *this))
    , IBTRemessa(dm.IBDolvero, QStringLiteral("IBTRemessa"), fb::TransactionOptions::readWrite(), false)
    , ProcGeraRemessa(dm.cria(consultas::ProcGeraRemessa, *this, IBTRemessa))
    , QArquivoRemessa(dm.cria(consultas::QArquivoRemessa, *this, IBTRemessa))
    , dm_(dm)
{
    setObjectName(QStringLiteral("GeraRemessaConvenio"));
    setWindowTitle(QStringLiteral("Geração de Remessas para convênios"));

    auto *label = new QLabel(QStringLiteral("Digite o código ou nome do convênio"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    label->setBuddy(Edit1);
    IB_Grid1 = gradeLeitura(this, QStringLiteral("IB_Grid1"));
    (new ModeloConsulta(QConvenios,
                        {{colunas::QConveniosPesquisa::CodigoInterno, QStringLiteral("Código"), {}, 70},
                         {Nome, QStringLiteral("Nome"), {}, 320}},
                        IB_Grid1))
        ->acompanha(*IB_Grid1);

    auto *labelData = new QLabel(QStringLiteral("Data Limite"), this);
    EditDataLimite = new QLineEdit(this);
    EditDataLimite->setObjectName(QStringLiteral("EditDataLimite"));
    // The mask takes digits only but does not check the calendar: 31/02 can be typed, and it is
    // dataLimite that refuses it.
    EditDataLimite->setInputMask(QStringLiteral("99/99/9999;_"));
    EditDataLimite->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    labelData->setBuddy(EditDataLimite);

    BtnCalcular = botao(this, "BtnCalcular", QStringLiteral("Calcular Valores"));
    BtnGerar = botao(this, "BtnGerar", QStringLiteral("Gerar Remessa"));
    BtnExcluir = botao(this, "BtnExcluir", QStringLiteral("Excluir cliente da remessa"));
    BtnImprimir = botao(this, "BtnImprimir", QStringLiteral("Imprimir Remessa"));

    // The computer's own kind of printer.
    GBTipoImpressao = new TipoImpressao(dm_.pastaPrograma(), this);
    RBLaser = GBTipoImpressao->RBLaser;
    RBMatricial = GBTipoImpressao->RBMatricial;

    Gauge = new QProgressBar(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setValue(0);

    IB_Grid2 = gradeLeitura(this, QStringLiteral("IB_Grid2"));
    (new ModeloConsulta(TBAuxConvenio,
                        {{colunas::TBAuxConvenio::CodigoCliente, QStringLiteral("Código"), {}, 70},
                         {colunas::TBAuxConvenio::Cliente, QStringLiteral("Cliente"), {}, 300},
                         {colunas::TBAuxConvenio::Valor, QStringLiteral("Valor"), QStringLiteral("0.00"), 90}},
                        IB_Grid2))
        ->acompanha(*IB_Grid2);

    auto *linhaData = new QHBoxLayout;
    linhaData->addWidget(labelData);
    linhaData->addWidget(EditDataLimite);
    linhaData->addStretch(1);
    linhaData->addWidget(BtnCalcular);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnGerar);
    botoes->addWidget(BtnExcluir);
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(GBTipoImpressao);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(Edit1);
    layout->addWidget(IB_Grid1, 1);
    layout->addLayout(linhaData);
    layout->addLayout(botoes);
    layout->addWidget(Gauge);
    layout->addWidget(IB_Grid2, 2);
    resize(680, 600);

    connect(Edit1, &QLineEdit::textChanged, this, safeSlot(this, [this] { Edit1Change(); }));
    connect(&QConvenios, &Consulta::posicaoMudou, this, safeSlot(this, [this] { convenioMudou(); }));
    connect(&QConvenios, &Consulta::linhasMudaram, this, safeSlot(this, [this] { convenioMudou(); }));
    connect(BtnCalcular, &QPushButton::clicked, this, safeSlot(this, [this] { CalcularClick(); }));
    connect(BtnGerar, &QPushButton::clicked, this, safeSlot(this, [this] { GerarClick(); }));
    connect(BtnExcluir, &QPushButton::clicked, this, safeSlot(this, [this] { ExcluirClick(); }));
    connect(BtnImprimir, &QPushButton::clicked, this, safeSlot(this, [this] { ImprimirClick(); }));

    // FormShow: the search mode, the agreements, this computer's preview
    // emptied.
    dm_.ConfiguraPesquisa(QConvenios);
    // Empties the rows left under this terminal's number before the table is opened, so the window
    // starts with no preview and its three buttons disabled.
    apagaPrevia();
    abrePrevia();
    botoesDaPrevia(true);
    Edit1Change();
    Edit1->setFocus(Qt::OtherFocusReason);
}

TGeraRemessaConvenio::~TGeraRemessaConvenio()
{
    // Their transaction is a member: the statements go first.
    delete &QArquivoRemessa;
    delete &ProcGeraRemessa;
}

// Empty when the terminal record has no current row or its number is null. The silent form serves
// the steps that run by themselves, such as opening, closing or changing agreement; the user's own
// commands ask for the message.
std::optional<std::int64_t> TGeraRemessaConvenio::terminal(bool avisa)
{
    const fb::Row *terminal = dm_.TBKSAut.linhaAtual();
    const std::optional<std::int64_t> caixa = terminal ? terminal->integer(Caixa) : std::nullopt;
    if (!caixa && avisa)
        showError(QStringLiteral("Este computador não tem número de terminal registrado!!!"));
    return caixa;
}

// Parses the text strictly as day, month and year, so an incomplete or impossible date gives an
// empty result. With avisa the user is told and the focus returns to the field.
std::optional<QDate> TGeraRemessaConvenio::dataLimite(bool avisa)
{
    const QDate data = QDate::fromString(EditDataLimite->text(), QStringLiteral("dd/MM/yyyy"));
    if (data.isValid())
        return data;
    if (avisa) {
        showError(QStringLiteral("Data Inválida!!!"));
        EditDataLimite->setFocus(Qt::OtherFocusReason);
    }
    return std::nullopt;
}

const fb::Row *TGeraRemessaConvenio::convenio() const
{
    return QConvenios.aberta() ? QConvenios.linhaAtual() : nullptr;
}

void TGeraRemessaConvenio::Edit1Change()
{
    QConvenios.fecha();
    QConvenios.parametro(Nome, Edit1->text());
    QConvenios.abre();
    convenioMudou();
}

void TGeraRemessaConvenio::convenioMudou()
{
    const fb::Row *linha = convenio();
    const fb::Value codigo = linha ? (*linha)[Codigo] : fb::Value();
    // Signals and the direct call from Edit1Change may report the same agreement several times;
    // only a different key goes on, so a new search that ends on the same agreement keeps its
    // computed preview.
    if (codigo == convenioAtual_)
        return;
    convenioAtual_ = codigo;
    if (!dataLimite(false))
        return;
    // The preview belongs to the agreement it was computed for.
    try {
        apagaPrevia();
        abrePrevia();
    } catch (const std::exception &) {
    }
    // Runs even if clearing failed. The print button is left as it is, since false is passed.
    botoesDaPrevia(false);
}

// Deletes this terminal's rows only, leaving the previews of other terminals alone, and commits at
// once. It leaves TBAuxConvenio closed, so abrePrevia has to follow wherever the grid is still in
// use. With no terminal number it does nothing.
void TGeraRemessaConvenio::apagaPrevia()
{
    const std::optional<std::int64_t> caixa = terminal(false);
    if (!caixa)
        return;
    TBAuxConvenio.fecha();
    // QExec belongs to the data module and is not this window's own, so its text is set on each
    // use, before the parameter.
    dm_.QExec.setSql(QStringLiteral("DELETE FROM AUXCALCULAVALORCONVENIO WHERE CAIXA = :CAIXA"));
    TransacaoExplicita transacao = dm_.IniciarTransacao(dm_.QExec);
    dm_.QExec.parametro(Caixa, *caixa);
    dm_.FinalizarTransacao(dm_.QExec, true, true);
}

void TGeraRemessaConvenio::abrePrevia()
{
    const std::optional<std::int64_t> caixa = terminal(false);
    TBAuxConvenio.fecha();
    // Without a terminal number the parameter is set to null rather than left with an earlier
    // value.
    TBAuxConvenio.parametro(Caixa, caixa ? fb::Value(*caixa) : fb::Value());
    TBAuxConvenio.abre();
}

// Generating and excluding need at least one preview row. With imprimir false the print button
// keeps its state, whatever the preview holds.
void TGeraRemessaConvenio::botoesDaPrevia(bool imprimir)
{
    const bool temLinhas = TBAuxConvenio.aberta() && !TBAuxConvenio.vazia();
    BtnGerar->setEnabled(temLinhas);
    BtnExcluir->setEnabled(temLinhas);
    if (imprimir)
        BtnImprimir->setEnabled(temLinhas);
}

// Checks agreement, date and terminal in that order, each with its own message, before the
// database is touched.
void TGeraRemessaConvenio::CalcularClick()
{
    const fb::Row *linha = convenio();
    if (!linha) {
        showNotice(QStringLiteral("Nenhum convênio selecionado!!!"));
        return;
    }
    const std::optional<QDate> limite = dataLimite(true);
    if (!limite)
        return;
    const std::optional<std::int64_t> caixa = terminal(true);
    if (!caixa)
        return;
    {
        TransacaoExplicita transacao = dm_.IniciarTransacao(ProcGeraRemessa);
        ProcGeraRemessa.parametro(Caixa, *caixa);
        ProcGeraRemessa.parametro(QStringLiteral("CONVENIO"), (*linha)[Codigo]);
        ProcGeraRemessa.parametro(QStringLiteral("DATALIMITE"), *limite);
        // With 'Y' the procedure writes the preview rows that abrePrevia reads below; GerarClick
        // passes 'N' to obtain a remittance number instead.
        ProcGeraRemessa.parametro(QStringLiteral("GRAVARARQUIVOAUXILIAR"), QStringLiteral("Y"));
        // Run and commit are separate calls here: the first executes and leaves the transaction
        // open, the result is closed, and the second commits.
        if (!dm_.FinalizarTransacao(ProcGeraRemessa, false, true))
            return;
        ProcGeraRemessa.fecha();
        if (!dm_.FinalizarTransacao(ProcGeraRemessa, true, false))
            return;
    }
    // Opened after the block, when the rows are committed and the transaction object is gone.
    abrePrevia();
    botoesDaPrevia(true);
    if (TBAuxConvenio.vazia())
        showNotice(QStringLiteral("Não foram encontrados clientes com prestações vencidas até %1 para o convênio %2!!!")
                       .arg(EditDataLimite->text(), linha->string(Nome).trimmed()));
}

void TGeraRemessaConvenio::ExcluirClick()
{
    if (!TBAuxConvenio.aberta() || TBAuxConvenio.vazia())
        return;
    if (askYesNo(QStringLiteral("Confirma a exclusão?")))
        TBAuxConvenio.exclui();
    // Reached after a "no" as well; once the last row has been excluded it disables generating and
    // excluding.
    botoesDaPrevia(false);
}

void TGeraRemessaConvenio::ImprimirClick()
{
    const fb::Row *linha = convenio();
    // All rows are fetched before linhas is handed to the printout. With no current agreement the
    // list is printed under an empty name.
    TBAuxConvenio.leTudo();
    imprimeListaRemessa(dm_, this, GBTipoImpressao->matricial(), linha ? linha->string(Nome).trimmed() : QString(),
                        TBAuxConvenio.linhas());
}

// The folder comes from the program's folder and the limit date, the name from the agreement's
// CodigoInterno, with null taken as 0. Returns an empty text when there is no current agreement or
// the date is invalid.
QString TGeraRemessaConvenio::arquivoRemessa() const
{
    const fb::Row *linha = convenio();
    const QDate limite = QDate::fromString(EditDataLimite->text(), QStringLiteral("dd/MM/yyyy"));
    if (!linha || !limite.isValid())
        return {};
    return QDir(pastaRemessaConvenio(dm_.pastaPrograma(), limite))
        .filePath(nomeArquivoRemessaConvenio(linha->integer(colunas::QConveniosPesquisa::CodigoInterno).value_or(0)));
}

// Expects to be called inside the open IBTRemessa transaction, with the number the procedure has
// just returned. It gives back the temporary file's name, leaving commit and renaming to the
// caller, or nothing after showing the error, which makes GerarClick abandon the transaction.
std::optional<QString> TGeraRemessaConvenio::GeraArquivoRemessa(std::int64_t remessa)
{
    const std::optional<QDate> limite = dataLimite(true);
    if (!limite)
        return std::nullopt;
    const QString arquivo = arquivoRemessa();
    QArquivoRemessa.fecha();
    QArquivoRemessa.parametro(QStringLiteral("REMESSA"), remessa);
    QArquivoRemessa.abre();
    QArquivoRemessa.leTudo();
    // A copy of the rows, so that the query can be closed before the file is built.
    const std::vector<fb::Row> vendas = QArquivoRemessa.linhas();
    QArquivoRemessa.fecha();

    QByteArray conteudo;
    try {
        // The whole content is built in memory first: a sale that cannot be converted ends the
        // work before any folder or file is created.
        conteudo = arquivoRemessaConvenio(vendas);
    } catch (const ErroRemessaConvenio &erro) {
        showError(erro.mensagem());
        return std::nullopt;
    }

    const QString pasta = QFileInfo(arquivo).absolutePath();
    // Placed beside the final file, so the later rename stays within one folder. A leftover with
    // this name is truncated on opening.
    const QString temporario = arquivo + QStringLiteral(".tmp");
    QFile saida(temporario);
    if (!QDir().mkpath(pasta) || !saida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        showError(QStringLiteral("Não foi possível gravar o arquivo %1!!!\n%2").arg(QDir::toNativeSeparators(arquivo),
                                                                                     saida.errorString()));
        return std::nullopt;
    }
    Gauge->setRange(0, int(vendas.size()));
    Gauge->setValue(0);
    // The loop counts sales and indexes the pieces, so the content must hold at least one line for
    // each sale. With three sales and a closing line break, split gives four pieces; the last,
    // empty one is not written.
    const QList<QByteArray> linhas = conteudo.split('\n');
    bool gravou = true;
    for (int i = 0; i < int(vendas.size()) && gravou; ++i) {
        // The expected count includes the line break put back after split: a line of 80 bytes must
        // report 81. A short write ends the loop.
        gravou = saida.write(linhas[i] + '\n') == linhas[i].size() + 1;
        Gauge->setValue(i + 1);
    }
    // Writes are buffered, so a full disk may show only at the flush or the close; the error is
    // therefore tested again after closing, and a partial file is removed.
    gravou = gravou && saida.flush();
    saida.close();
    Gauge->setValue(0);
    if (!gravou || saida.error() != QFileDevice::NoError) {
        const QString motivo = saida.errorString();
        QFile::remove(temporario);
        showError(QStringLiteral("Não foi possível gravar o arquivo %1!!!\n%2").arg(QDir::toNativeSeparators(arquivo),
                                                                                     motivo));
        return std::nullopt;
    }
    return temporario;
}

void TGeraRemessaConvenio::GerarClick()
{
    const fb::Row *linha = convenio();
    if (!linha)
        return;
    const std::optional<QDate> limite = dataLimite(true);
    if (!limite)
        return;
    const std::optional<std::int64_t> caixa = terminal(true);
    if (!caixa)
        return;
    // Key and name are copied now because the printout at the end needs them after the transaction
    // and its messages, when the row may no longer be current.
    const fb::Value codigo = (*linha)[Codigo];
    const QString nome = linha->string(Nome).trimmed();

    QRemessaAberta.fecha();
    QRemessaAberta.parametro(QStringLiteral("CONVENIO"), codigo);
    QRemessaAberta.abre();
    // No row and a null number both count as 0, meaning that no remittance is open. Any other
    // number stops here, before the procedure is run.
    const std::int64_t abertas = QRemessaAberta.linhaAtual()
        ? QRemessaAberta.linhaAtual()->integer(colunas::QRemessaAberta::Remessa).value_or(0)
        : 0;
    QRemessaAberta.fecha();
    if (abertas != 0) {
        showNotice(RemessaEmAberto);
        return;
    }

    const QString arquivo = arquivoRemessa();
    std::int64_t remessa = 0;
    // Another computer generating for the agreement at the same moment holds
    // it: this try is lost, and the next one finds its open remittance.
    const bool gerada = RepeteTransacao([&] {
        // Every parameter is set inside the step, so it can be run again from the start. Each
        // return of false before the commit leaves the database without the new remittance.
        TransacaoExplicita transacao = dm_.IniciarTransacao(ProcGeraRemessa);
        ProcGeraRemessa.parametro(Caixa, *caixa);
        ProcGeraRemessa.parametro(QStringLiteral("CONVENIO"), codigo);
        ProcGeraRemessa.parametro(QStringLiteral("DATALIMITE"), *limite);
        ProcGeraRemessa.parametro(QStringLiteral("GRAVARARQUIVOAUXILIAR"), QStringLiteral("N"));
        if (!dm_.FinalizarTransacao(ProcGeraRemessa, false, true))
            return false;
        const fb::Row *gerada = ProcGeraRemessa.linhaAtual();
        // The number has to be read before the result is closed; it is kept outside the step for
        // the printout.
        remessa = gerada ? gerada->integer(QStringLiteral("REMESSA")).value_or(0) : 0;
        ProcGeraRemessa.fecha();
        if (remessa == 0)
            return false; // rolled back as the transaction goes
        // The file first, under its temporary name: a failure rolls back.
        const std::optional<QString> temporario = GeraArquivoRemessa(remessa);
        if (!temporario)
            return false;
        if (!dm_.FinalizarTransacao(ProcGeraRemessa, true, false)) {
            // The final name has not been touched yet, so removing the temporary file is enough to
            // undo the disk side.
            QFile::remove(*temporario);
            return false;
        }
        std::error_code erro;
        // Renaming only after the commit means the final name never holds a remittance the
        // database refused. This rename replaces an existing file of that name, which
        // QFile::rename would decline to do.
        std::filesystem::rename(std::filesystem::path(QFile::encodeName(*temporario).toStdString()),
                                std::filesystem::path(QFile::encodeName(arquivo).toStdString()), erro);
        // The remittance is already committed, so a failed rename is reported but the step still
        // counts as done and the statements are printed; the written file stays under its
        // temporary name.
        if (erro) {
            showError(QStringLiteral("A remessa %1 foi gerada, mas o arquivo %2 não pôde ser gravado!!!\n%3")
                          .arg(remessa)
                          .arg(QDir::toNativeSeparators(arquivo), QString::fromStdString(erro.message())));
        }
        return true;
    });
    if (!gerada)
        return;
    // Reads the preview again as the generation left it and sets all three buttons from it.
    abrePrevia();
    botoesDaPrevia(true);
    imprimeExtratoRemessa(dm_, this, GBTipoImpressao->matricial(), remessa, codigo, *limite, nome);
}

void TGeraRemessaConvenio::done(int resultado)
{
    try {
        // Leaves no preview behind for this terminal. A failure is ignored so that the window can
        // still close, and the queries are closed afterwards in either case.
        apagaPrevia();
    } catch (const std::exception &) {
    }
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

} // namespace dolvero::retaguarda
