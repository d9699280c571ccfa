/*
 * Updates product prices from the ABCFARMA table, either downloaded by FTP and decompressed or
 * picked from a folder. Both ways end in LeTabela, which parses the file, imports it through
 * ImportacaoAbcfarma and shows the rows of TMP_ABCFARMA that bring a change; the user then marks
 * rows in the grid, and BtnAtualizarClick runs the stored procedure. etapa_ goes from Escolha
 * through Leitura to Revisao and decides which buttons work. uso_ keeps the work table to one
 * window and has to be obtained before the table is touched.
 */
#include "backoffice/precos/TABCFarma.h"

#include "common/compactacao/Compactacao.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/precos/ImportacaoAbcfarma.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/dados/RepeteTransacao.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/CursorEspera.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

// The name on the server and also that of the local copy in the program's folder, from which
// BtnDownloadClick unpacks ArquivoTabela.
const QString TABCFarma::ArquivoCompactado = QStringLiteral("TABELA.TXT_");
const QString TABCFarma::ArquivoTabela = QStringLiteral("TABELA.TXT");
// The configuration section contaFtp() reads the server and its login from.
const QString TABCFarma::SecaoIni = QStringLiteral("ABCFARMA");
const QString TABCFarma::SemPrecoNaTabela =
    QStringLiteral("Este medicamento está sem preço na tabela e o seu preço não pode ser alterado!!!");

namespace {

// Has no ORDER BY of its own: the constructor passes the order apart, since it is built from
// ComPreco.
const QString SelecaoTmp = QStringLiteral(
    "SELECT CODIGOPRODUTO, NOME, APRESENTACAO, DESCRICAO, UNIDADE, SECAO, SUBSECAO, CODIGOLABORATORIO, "
    "LABORATORIO, PRECOCUSTOANTERIOR, PRECOCUSTOATUAL, PRECOVENDAANTERIOR, PRECOVENDAATUAL, DESCPROMPRAZO, "
    "DESCPROMVISTA, PRECOPROMPRAZO, PRECOPROMVISTA, LUCRO, PRINCIPIOATIVO, FRACIONAMENTO, ALTERARPRECO, "
    "NOVOMEDICAMENTO, OUTRASMODIFICACOES FROM TMP_ABCFARMA");
// TotalizaTabela sets a different WHERE for each count it needs.
const QString Contagem = QStringLiteral("SELECT COALESCE(COUNT(*), 0) AS QUANTIDADE FROM TMP_ABCFARMA");
// Run as it stands it unmarks the whole table; desmarca() adds the WHERE that narrows it.
const QString Desmarca = QStringLiteral("UPDATE TMP_ABCFARMA SET ALTERARPRECO = 'N'");

// A row with both prices of the table; a line whose sale price or unit cost
// is zero has no price, and a zero price never replaces a price: such a row
// is counted apart, shown after the others and never marked (nor applied by
// PROC_GRAVAPRECOABCFARMA).
const QString ComPreco = QStringLiteral("PRECOVENDAATUAL > 0 AND PRECOCUSTOATUAL > 0");

// The rows the counts and the buttons that unmark them speak of.
const QStringList Novos{QStringLiteral("WHERE NOVOMEDICAMENTO = 'Y'")};
// Built from ComPreco, which has to stay defined above: constants of one source file are
// initialised in the order they stand in. The comparison is strict, so a product with an unchanged
// sale price counts neither here nor in Baixados.
const QStringList Aumentados{QStringLiteral("WHERE PRECOVENDAATUAL > PRECOVENDAANTERIOR"),
                             QStringLiteral("AND NOVOMEDICAMENTO = 'N'"), QStringLiteral("AND ") + ComPreco};
// Without ComPreco, a product that went from 10,00 to a table price of zero would count as a drop;
// it belongs to SemPreco.
const QStringList Baixados{QStringLiteral("WHERE PRECOVENDAATUAL < PRECOVENDAANTERIOR"),
                           QStringLiteral("AND NOVOMEDICAMENTO = 'N'"), QStringLiteral("AND ") + ComPreco};
// The parentheses make NOT cover both conditions: one price at zero is enough. New products are
// not left out, so a new one without a price is counted in Novos and here.
const QStringList SemPreco{QStringLiteral("WHERE NOT (") + ComPreco + QLatin1Char(')')};


} // namespace

// The %1 in the order puts rows with both prices first and sorts each group by name and
// presentation; the COALESCE keeps an empty APRESENTACAO from making the whole sort key NULL.
// montaTela() has to come before FormCreate(), which already fills lists and switches buttons.
TABCFarma::TABCFarma(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , QTmpAbcfarma(dm.IBDolvero, dm.IBTReadWrite, QStringLiteral("QTmpAbcfarma"), SelecaoTmp, {},
                   QStringLiteral("ORDER BY CASE WHEN %1 THEN 0 ELSE 1 END, NOME || ' ' || COALESCE(APRESENTACAO, '')")
                       .arg(ComPreco),
                   this)
    , QTotaliza(dm.IBDolvero, dm.IBTReadWrite, QStringLiteral("QTotaliza"), Contagem, {}, {}, this)
    , ProcGravaPreco(dm.IBDolvero, dm.IBTReadWrite, QStringLiteral("ProcGravaPreco"),
                     QStringLiteral("EXECUTE PROCEDURE PROC_GRAVAPRECOABCFARMA"), {}, {}, this)
    , dm_(dm)
{
    // DBGrid1CellClick edits rows through this query, so it is given the table and the key column.
    QTmpAbcfarma.defineTabela(QStringLiteral("TMP_ABCFARMA"), {QStringLiteral("CODIGOPRODUTO")});
    montaTela();
    FormCreate();
}

TABCFarma::~TABCFarma() = default;

// Creates the widgets first and connects the signals last, so that setting the starting state,
// such as checking RbOnLine, does not call handlers on a half-built window.
void TABCFarma::montaTela()
{
    setWindowTitle(QStringLiteral("Atualização de Preços (Tabela ABCFARMA)"));
    auto *principal = new QVBoxLayout(this);

    auto *topo = new QHBoxLayout;
    RadioGroup1 = new QGroupBox(QStringLiteral("Selecione a Tabela de Preços desejada"), this);
    auto *opcoes = new QVBoxLayout(RadioGroup1);
    grupoPrecos_ = new QButtonGroup(this);
    // The position in this list becomes the button's id, which opcaoEscolhida() casts to
    // OpcaoPreco: the captions have to keep the order of that enum.
    const QStringList legendas = {QStringLiteral("Alíquota de 18%"),
                                  QStringLiteral("Alíquota de 17%"),
                                  QStringLiteral("Alíquota de 12% (Somente PR)"),
                                  QStringLiteral("Alíquota de 19%"),
                                  QStringLiteral("Alíquota da Zona Franca de Manaus"),
                                  QStringLiteral("Alíquota de MG (12% Genéricos e 18% demais produtos)")};
    for (int i = 0; i < legendas.size(); ++i) {
        auto *opcao = new QRadioButton(legendas[i], RadioGroup1);
        opcoes->addWidget(opcao);
        grupoPrecos_->addButton(opcao, i);
        OpcoesPreco.push_back(opcao);
    }
    topo->addWidget(RadioGroup1);

    RadioGroup2 = new QGroupBox(this);
    auto *modos = new QVBoxLayout(RadioGroup2);
    RbOnLine = new QRadioButton(QStringLiteral("ATUALIZAÇÃO ON-LINE"), RadioGroup2);
    RbOffLine = new QRadioButton(QStringLiteral("ATUALIZAÇÃO OFF-LINE"), RadioGroup2);
    RbOnLine->setChecked(true);
    modos->addWidget(RbOnLine);
    modos->addWidget(RbOffLine);
    BtnDownload = new QPushButton(QStringLiteral("DOWNLOAD\nDA TABELA"), RadioGroup2);
    modos->addWidget(BtnDownload);
    topo->addWidget(RadioGroup2);
    principal->addLayout(topo);

    GrpArquivos = new QGroupBox(QStringLiteral("Arquivo da Tabela"), this);
    auto *arquivos = new QGridLayout(GrpArquivos);
    LblPasta = new QLabel(GrpArquivos);
    DirectoryListBox1 = new QListWidget(GrpArquivos);
    FileListBox1 = new QListWidget(GrpArquivos);
    BtnLerTabela = new QPushButton(QStringLiteral("LER A TABELA"), GrpArquivos);
    arquivos->addWidget(LblPasta, 0, 0, 1, 2);
    arquivos->addWidget(DirectoryListBox1, 1, 0);
    arquivos->addWidget(FileListBox1, 1, 1);
    arquivos->addWidget(BtnLerTabela, 2, 1);
    principal->addWidget(GrpArquivos);

    DBGrid1 = new QTableView(this);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid is not typed into; a mark changes by a click, through DBGrid1CellClick, which
    // checks the prices first.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    modelo_ = new ModeloConsulta(QTmpAbcfarma,
                                 {{QStringLiteral("DESCRICAO"), QStringLiteral("Medicamento"), {}, 320},
                                  {QStringLiteral("LABORATORIO"), QStringLiteral("Laboratório"), {}, 160},
                                  {QStringLiteral("PRECOCUSTOANTERIOR"), QStringLiteral("Custo Ant."),
                                   QStringLiteral("R$ 0.00"), 80},
                                  {QStringLiteral("PRECOCUSTOATUAL"), QStringLiteral("Custo Atual"),
                                   QStringLiteral("R$ 0.00"), 80},
                                  {QStringLiteral("PRECOVENDAANTERIOR"), QStringLiteral("Venda Ant."),
                                   QStringLiteral("R$ 0.00"), 80},
                                  {QStringLiteral("PRECOVENDAATUAL"), QStringLiteral("Venda Atual"),
                                   QStringLiteral("R$ 0.00"), 80},
                                  {QStringLiteral("ALTERARPRECO"), QStringLiteral("Alterar"), {}, 50}},
                                 this);
    modelo_->acompanha(*DBGrid1);
    principal->addWidget(DBGrid1, 1);

    LblStatus = new QLabel(this);
    Gauge1 = new QProgressBar(this);
    // A progress bar with the range 0 to 0 shows a moving busy sign, so the idle gauge gets 1 as
    // its maximum.
    Gauge1->setRange(0, 1);
    Gauge1->setValue(0);
    principal->addWidget(LblStatus);
    principal->addWidget(Gauge1);

    auto *contagens = new QHBoxLayout;
    LblIncluidos = new QLabel(QStringLiteral("Medic. Incluídos: 0"), this);
    LblAumentados = new QLabel(QStringLiteral("Medic. com preços aumentados: 0"), this);
    LblBaixados = new QLabel(QStringLiteral("Medic. com preços baixados: 0"), this);
    LblSemPreco = new QLabel(QStringLiteral("Medic. sem preço na tabela: 0"), this);
    contagens->addWidget(LblIncluidos);
    contagens->addWidget(LblAumentados);
    contagens->addWidget(LblBaixados);
    contagens->addWidget(LblSemPreco);
    principal->addLayout(contagens);

    auto *botoes = new QHBoxLayout;
    BtnAtualizar = new QPushButton(QStringLiteral("Atualizar Preços"), this);
    BtnMarcarTodos = new QPushButton(QStringLiteral("Marcar Todos"), this);
    BtnDesmarcarTodos = new QPushButton(QStringLiteral("Desmarcar Todos"), this);
    BtnDesmarcarAumentados = new QPushButton(QStringLiteral("Desmarcar Aumentados"), this);
    BtnDesmarcarBaixados = new QPushButton(QStringLiteral("Desmarcar Baixados"), this);
    BtnDesmarcarNovos = new QPushButton(QStringLiteral("Desmarcar Novos"), this);
    for (QPushButton *b : {BtnAtualizar, BtnMarcarTodos, BtnDesmarcarTodos, BtnDesmarcarAumentados,
                           BtnDesmarcarBaixados, BtnDesmarcarNovos}) {
        // In a dialog, Enter presses an auto-default button. With this off, a stray Enter cannot
        // start an update or change the marks.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    BtnDownload->setAutoDefault(false);
    BtnLerTabela->setAutoDefault(false);
    principal->addLayout(botoes);

    connect(grupoPrecos_, &QButtonGroup::idClicked, this, safeSlot(this, [this] { atualizaBotoes(); }));
    // One connection serves both modes: the two radio buttons exclude each other within
    // RadioGroup2, so choosing RbOffLine also toggles RbOnLine.
    connect(RbOnLine, &QRadioButton::toggled, this, safeSlot(this, [this] { mudaModo(); }));
    connect(BtnDownload, &QPushButton::clicked, this, safeSlot(this, [this] { BtnDownloadClick(); }));
    connect(BtnLerTabela, &QPushButton::clicked, this, safeSlot(this, [this] { BtnLerTabelaClick(); }));
    connect(BtnAtualizar, &QPushButton::clicked, this, safeSlot(this, [this] { BtnAtualizarClick(); }));
    connect(BtnMarcarTodos, &QPushButton::clicked, this, safeSlot(this, [this] { BtnMarcarTodosClick(); }));
    connect(BtnDesmarcarTodos, &QPushButton::clicked, this, safeSlot(this, [this] { BtnDesmarcarTodosClick(); }));
    connect(BtnDesmarcarAumentados, &QPushButton::clicked, this,
            safeSlot(this, [this] { BtnDesmarcarAumentadosClick(); }));
    connect(BtnDesmarcarBaixados, &QPushButton::clicked, this,
            safeSlot(this, [this] { BtnDesmarcarBaixadosClick(); }));
    connect(BtnDesmarcarNovos, &QPushButton::clicked, this, safeSlot(this, [this] { BtnDesmarcarNovosClick(); }));
    // The item's text is relative to pasta_. For the entry \"..\" the joined path still ends in
    // it, and absolutePath() in setPasta resolves it to the folder above.
    connect(DirectoryListBox1, &QListWidget::itemActivated, this, safeSlot(this, [this](QListWidgetItem *item) {
                setPasta(QDir(pasta_).absoluteFilePath(item->text()));
            }));
    connect(FileListBox1, &QListWidget::currentRowChanged, this, safeSlot(this, [this] { atualizaBotoes(); }));
    connect(DBGrid1, &QTableView::clicked, this, safeSlot(this, [this](const QModelIndex &indice) {
                DBGrid1CellClick(indice.row(), indice.column());
            }));
}

// Runs once, from the constructor. The lock comes first, because the DELETE below would wipe the
// rows another window is reviewing.
void TABCFarma::FormCreate()
{
    if (!uso_.obtem(dm_.IBDolvero)) {
        // Another window holds the work table: this one says so when it shows
        // and closes, touching nothing.
        mudaEtapa(Etapa::Leitura);
        return;
    }
    // Rows left by an earlier run go before the query is opened, so the window starts with an
    // empty grid.
    dm_.QExec.setSql(QStringLiteral("DELETE FROM TMP_ABCFARMA"));
    dm_.QExec.executa();
    QTmpAbcfarma.abre();
    setPasta(dm_.pastaPrograma());
    mudaModo();
    mudaEtapa(Etapa::Escolha);
}

// The notice waits until the window shows, since the constructor is no place for a dialog.
// avisouUso_ keeps it to one time, as a window can be shown more than once.
void TABCFarma::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (emUso() || avisouUso_)
        return;
    avisouUso_ = true;
    guardHandler(this, [this] {
        showNotice(QStringLiteral("A atualização de preços pela tabela ABCFARMA já está aberta em outro "
                                  "computador ou janela!!!"));
    });
    // The zero timer lets the show event finish before the window is rejected.
    QTimer::singleShot(0, this, [this] { reject(); });
}

void TABCFarma::closeEvent(QCloseEvent *evento)
{
    if (etapa_ == Etapa::Leitura && emUso()) {
        evento->ignore(); // a reading or an update is running
        return;
    }
    QDialog::closeEvent(evento);
}

// Esc and reject() arrive here without a close event, so the test of closeEvent is made again.
// Accepted passes, for the accept() at the end of an update.
void TABCFarma::done(int resultado)
{
    if (etapa_ == Etapa::Leitura && emUso() && resultado != QDialog::Accepted)
        return;
    // The queries are closed and unprepared before uso_ is released, so that the next window to
    // obtain the work table does not find this one still reading it.
    for (Consulta *consulta : findChildren<Consulta *>()) {
        consulta->fecha();
        consulta->desprepara();
    }
    uso_.libera();
    QDialog::done(resultado);
}

// checkedId() is -1 while nothing is chosen, and max() would turn that into the first option. The
// two handlers that lead to LeTabela return before this when no option is chosen.
OpcaoPreco TABCFarma::opcaoEscolhida() const
{
    return static_cast<OpcaoPreco>(std::max(0, grupoPrecos_->checkedId()));
}

// Shows the subfolders and, of the files, only those called TABELA.TXT in whatever letter case.
// Clearing the list also drops the chosen file, so the buttons are worked out again at the end.
void TABCFarma::setPasta(const QString &pasta)
{
    pasta_ = QDir(pasta).absolutePath();
    LblPasta->setText(pasta_);
    DirectoryListBox1->clear();
    FileListBox1->clear();
    const QDir dir(pasta_);
    DirectoryListBox1->addItem(QStringLiteral(".."));
    DirectoryListBox1->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    for (const QString &nome : dir.entryList(QDir::Files, QDir::Name)) {
        if (nome.compare(ArquivoTabela, Qt::CaseInsensitive) == 0)
            FileListBox1->addItem(nome);
    }
    atualizaBotoes();
}

// Decides what is visible, while atualizaBotoes() decides what is enabled. The grid stays up in
// Revisao in the off-line mode too, as the marks are made there, and the file box gives way to it.
void TABCFarma::mudaModo()
{
    const bool online = RbOnLine->isChecked();
    BtnDownload->setVisible(online);
    DBGrid1->setVisible(online || etapa_ == Etapa::Revisao);
    LblStatus->setVisible(online);
    GrpArquivos->setVisible(!online && etapa_ != Etapa::Revisao);
    atualizaBotoes();
}

// etapa_ is assigned here and nowhere else in these methods, which keeps the buttons in step with
// it. Visibility is not touched: LeTabela sets it for Revisao by itself.
void TABCFarma::mudaEtapa(Etapa etapa)
{
    etapa_ = etapa;
    atualizaBotoes();
}

// In Leitura both `escolha` and `revisao` are false and everything here is disabled. That matters
// because events are processed during a reading, and a click could otherwise start a second one.
void TABCFarma::atualizaBotoes()
{
    const bool escolha = etapa_ == Etapa::Escolha;
    const bool revisao = etapa_ == Etapa::Revisao;
    const bool opcao = grupoPrecos_->checkedId() >= 0;
    RadioGroup1->setEnabled(escolha);
    RadioGroup2->setEnabled(escolha);
    BtnDownload->setEnabled(escolha && opcao);
    BtnLerTabela->setEnabled(escolha && opcao && FileListBox1->currentRow() >= 0);
    for (QPushButton *b : {BtnAtualizar, BtnMarcarTodos, BtnDesmarcarTodos, BtnDesmarcarAumentados,
                           BtnDesmarcarBaixados, BtnDesmarcarNovos})
        b->setEnabled(revisao);
}

// Reads the configuration anew for each download, so a changed setting counts from the next click.
// Without settings it falls back on port 21, the usual one for FTP, and the user anonymous.
ContaFtp TABCFarma::contaFtp() const
{
    const IniFile ini = DolveroConfig(dm_.pastaPrograma()).file().snapshot();
    ContaFtp conta;
    conta.servidor = ini.readString(SecaoIni, QStringLiteral("Servidor"), QString());
    conta.porta = ini.readInteger(SecaoIni, QStringLiteral("Porta"), 21);
    conta.usuario = ini.readString(SecaoIni, QStringLiteral("Usuario"), QStringLiteral("anonymous"));
    conta.senha = ini.readString(SecaoIni, QStringLiteral("Senha"), QString());
    // In passive mode the client opens the data connection as well, which usually gets through
    // routers and firewalls that would stop a connection coming in.
    conta.passivo = true;
    return conta;
}

// Called from the progress callbacks so that the window repaints during long work. Etapa::Leitura
// has to be set by then, as handlers may run inside this call.
void TABCFarma::deixaPassarEventos()
{
    ultimosEventos_.deixaPassar();
}

// The gauge counts in int, so a total beyond 2147483647 is cut to that and the gauge stands full
// from there on; a total of 0 becomes 1, to avoid the busy sign. The maximum is set first because
// the value is limited by it.
void TABCFarma::avancaGauge(qint64 feitos, qint64 total)
{
    Gauge1->setMaximum(int(std::clamp<qint64>(total, 1, INT32_MAX)));
    Gauge1->setValue(int(std::clamp<qint64>(feitos, 0, Gauge1->maximum())));
}

// Goes through size, download, unpacking and LeTabela in one call. Each step that fails puts the
// stage back to Escolha before its message is shown, so the user can try again at once.
void TABCFarma::BtnDownloadClick()
{
    if (etapa_ != Etapa::Escolha || grupoPrecos_->checkedId() < 0)
        return;
    // Set before the first processEvents(), so that a click handled there finds the buttons
    // disabled and the stage test above closed.
    mudaEtapa(Etapa::Leitura);
    LblStatus->setText(QStringLiteral("Conectando com o Servidor de Arquivos..."));
    // Paints the new status text before the call to the server holds up the window.
    QCoreApplication::processEvents();

    const ContaFtp conta = contaFtp();
    qint64 tamanho = 0;
    try {
        // The first contact with the server: it shows whether the server can be reached and gives
        // the total the gauge needs.
        tamanho = tamanhoArquivoFtp(conta, ArquivoCompactado);
    } catch (const std::exception &) {
        mudaEtapa(Etapa::Escolha);
        LblStatus->clear();
        showError(QStringLiteral("Falha ao conectar no servidor da KELMO SYSTEM!!!"));
        return;
    }

    LblStatus->setText(QStringLiteral("Fazendo download da Tabela de Preços..."));
    avancaGauge(0, tamanho);
    const QDir programa(dm_.pastaPrograma());
    const QString compactado = programa.filePath(ArquivoCompactado);
    const QString tabela = programa.filePath(ArquivoTabela);
    try {
        baixaArquivoFtp(
            conta, ArquivoCompactado, compactado,
            [this, tamanho](qint64 recebidos, qint64) {
                LblStatus->setText(QStringLiteral("Recebidos %1 bytes de um total de %2 bytes")
                                       .arg(recebidos)
                                       .arg(tamanho));
                avancaGauge(recebidos, tamanho);
                deixaPassarEventos();
            },
            tamanho);
    } catch (const std::exception &erro) {
        mudaEtapa(Etapa::Escolha);
        LblStatus->clear();
        showError(QStringLiteral("Falha no download da Tabela de Preços!!!\n") + exceptionText(erro));
        return;
    }

    LblStatus->setText(QStringLiteral("Descompactando a Tabela..."));
    QCoreApplication::processEvents();
    try {
        descompactaArquivo(compactado, tabela);
    } catch (const std::exception &erro) {
        mudaEtapa(Etapa::Escolha);
        LblStatus->clear();
        showError(QStringLiteral("Falha ao descompactar a Tabela de Preços!!! Nenhum preço foi alterado.\n")
                  + exceptionText(erro));
        return;
    }
    // The stage is still Leitura here; from now on the guard in LeTabela sees to the way back.
    LeTabela(tabela);
}

void TABCFarma::BtnLerTabelaClick()
{
    if (etapa_ != Etapa::Escolha || grupoPrecos_->checkedId() < 0 || !FileListBox1->currentItem())
        return;
    mudaEtapa(Etapa::Leitura);
    LblStatus->setText(QStringLiteral("Atualizando Preços..."));
    LeTabela(QDir(pasta_).filePath(FileListBox1->currentItem()->text()));
}

// Expects Etapa::Leitura, set by the caller, and leaves with Revisao when there are rows to review
// or with Escolha otherwise. The file is parsed whole before the import begins, so a malformed
// table is refused before the database is touched.
void TABCFarma::LeTabela(const QString &arquivo)
{
    // Back to choosing whatever stops the reading.
    struct Volta
    {
        TABCFarma &f;
        bool ativa = true;
        // Runs on an early return and on an exception alike. The two endings that choose their own
        // stage set `ativa` to false first; otherwise this would throw Revisao back to Escolha.
        ~Volta()
        {
            if (ativa) {
                f.mudaEtapa(Etapa::Escolha);
                f.LblStatus->clear();
            }
        }
    } volta{*this};

    std::vector<LinhaAbcfarma> linhas;
    try {
        linhas = leTabelaAbcfarma(arquivo);
    } catch (const ErroTabelaAbcfarma &erro) {
        showError(QString::fromUtf8(erro.what()) + QStringLiteral("\nNenhum preço foi alterado."));
        return;
    }

    avancaGauge(0, qint64(linhas.size()));
    LblStatus->setText(QStringLiteral("Atualizando Preços..."));
    ImportacaoAbcfarma importacao(dm_);
    importacao.progresso = [this](int feitas, int total) {
        avancaGauge(feitas, total);
        deixaPassarEventos();
    };
    if (!importacao.importa(linhas, opcaoEscolhida()))
        return;

    dm_.QExec.setSql(QStringLiteral("DELETE FROM TMP_ABCFARMA"));
    // Keeps only rows that bring a change. A known product with the same cost and the same sale
    // price goes, but it stays if OUTRASMODIFICACOES is not 'N' or if just one of the two prices
    // differs.
    dm_.QExec.setWhere({QStringLiteral("WHERE PRECOCUSTOANTERIOR = PRECOCUSTOATUAL"),
                        QStringLiteral("AND PRECOVENDAANTERIOR = PRECOVENDAATUAL"),
                        QStringLiteral("AND NOVOMEDICAMENTO = 'N'"), QStringLiteral("AND OUTRASMODIFICACOES = 'N'")});
    dm_.QExec.executa();
    // QExec belongs to the data module and is used by other methods: a WHERE left in it would
    // narrow the next statement, such as the DELETE in FormCreate, which sets none.
    dm_.QExec.setWhere({});
    // Closed and opened again so that the grid and the vazia() below see the rows as the import
    // and the DELETE left them.
    QTmpAbcfarma.fecha();
    QTmpAbcfarma.abre();
    TotalizaTabela();

    if (QTmpAbcfarma.vazia()) {
        volta.ativa = false;
        mudaEtapa(Etapa::Escolha);
        LblStatus->clear();
        showInformation(QStringLiteral("Todos os preços estão atualizados!!!"));
        return;
    }
    volta.ativa = false;
    mudaEtapa(Etapa::Revisao);
    LblStatus->clear();
    // Sets for Revisao what mudaModo() would choose: the grid has to appear even when the file
    // came from a folder.
    GrpArquivos->setVisible(false);
    DBGrid1->setVisible(true);
}

// Four counts from one query, closed after each so that the next WHERE takes effect on opening.
// The conditions do not look at ALTERARPRECO, so marking and unmarking leave the counts as they
// are. A product can be in two of them, as a new one without a price is.
void TABCFarma::TotalizaTabela()
{
    const auto conta = [this](const QStringList &where) {
        QTotaliza.setWhere(where);
        QTotaliza.abre();
        const std::int64_t n = QTotaliza.linhaAtual() ? QTotaliza.linhaAtual()->integer(QStringLiteral("QUANTIDADE")).value_or(0) : 0;
        QTotaliza.fecha();
        return n;
    };
    LblIncluidos->setText(QStringLiteral("Medic. Incluídos: %1").arg(conta(Novos)));
    LblAumentados->setText(QStringLiteral("Medic. com preços aumentados: %1").arg(conta(Aumentados)));
    LblBaixados->setText(QStringLiteral("Medic. com preços baixados: %1").arg(conta(Baixados)));
    LblSemPreco->setText(QStringLiteral("Medic. sem preço na tabela: %1").arg(conta(SemPreco)));
}

// An empty list unmarks each row of the table. The WHERE is cleared after use because QExec is
// shared, and atualiza() brings the new marks into the grid.
void TABCFarma::desmarca(const QStringList &where)
{
    dm_.QExec.setSql(Desmarca);
    dm_.QExec.setWhere(where);
    dm_.QExec.executa();
    dm_.QExec.setWhere({});
    QTmpAbcfarma.atualiza();
}

// Marks only rows with both prices, whatever the grid shows: the same rule DBGrid1CellClick
// applies to a single row.
void TABCFarma::BtnMarcarTodosClick()
{
    dm_.QExec.setSql(QStringLiteral("UPDATE TMP_ABCFARMA SET ALTERARPRECO = 'Y'"));
    dm_.QExec.setWhere({QStringLiteral("WHERE ") + ComPreco});
    dm_.QExec.executa();
    dm_.QExec.setWhere({});
    QTmpAbcfarma.atualiza();
}

void TABCFarma::BtnDesmarcarTodosClick()
{
    desmarca({});
}

void TABCFarma::BtnDesmarcarAumentadosClick()
{
    desmarca(Aumentados);
}

void TABCFarma::BtnDesmarcarBaixadosClick()
{
    desmarca(Baixados);
}

void TABCFarma::BtnDesmarcarNovosClick()
{
    desmarca(Novos);
}

// Turns the mark of one row around, and only for a click on the ALTERARPRECO column during the
// review. The query is moved to the clicked row first, since campo() and setCampo() work on its
// current row.
void TABCFarma::DBGrid1CellClick(int linha, int coluna)
{
    if (etapa_ != Etapa::Revisao || coluna != modelo_->coluna(QStringLiteral("ALTERARPRECO")))
        return;
    if (!QTmpAbcfarma.move(linha))
        return;
    // An empty price counts as zero, so the row is treated as one without a price and cannot be
    // marked.
    const auto preco = [this](const char *coluna) {
        return fb::toMoney(QTmpAbcfarma.campo(QLatin1String(coluna))).value_or(Money());
    };
    if (preco("PRECOVENDAATUAL") <= Money() || preco("PRECOCUSTOATUAL") <= Money()) {
        showNotice(SemPrecoNaTabela);
        return;
    }
    // Anything but 'Y' counts as unmarked, an empty field included, and the click then marks it.
    const bool marcado = QTmpAbcfarma.campo(QStringLiteral("ALTERARPRECO")) == fb::Value(QStringLiteral("Y"));
    QTmpAbcfarma.edita();
    QTmpAbcfarma.setCampo(QStringLiteral("ALTERARPRECO"), QString(marcado ? QStringLiteral("N") : QStringLiteral("Y")));
    try {
        QTmpAbcfarma.grava();
    } catch (...) {
        // Ends the edit before the error goes on, so the query is not left with a half-made change
        // on this row.
        QTmpAbcfarma.cancela();
        throw;
    }
}

// The procedure takes no parameters: the rows and their marks in TMP_ABCFARMA are its input, which
// is why the marks are saved at each click. Once it has run, the grid and the counts are read
// again before the message, and accept() closes the window through done().
void TABCFarma::BtnAtualizarClick()
{
    if (etapa_ != Etapa::Revisao)
        return;
    BtnAtualizar->setEnabled(false);
    bool gravou = false;
    {
        // The inner block ends the waiting cursor before a message is shown.
        CursorEspera espera;
        // A product row a checkout's sale held and committed meanwhile: the
        // whole update is run again.
        gravou = RepeteTransacao([&] {
            auto transacao = dm_.IniciarTransacao(ProcGravaPreco);
            // Its result goes back through RepeteTransacao as `gravou`, so the message of success
            // appears only after the transaction has been finished with success.
            return dm_.FinalizarTransacao(ProcGravaPreco, true, true);
        });
    }
    if (!gravou)
        return;
    QTmpAbcfarma.fecha();
    QTmpAbcfarma.abre();
    TotalizaTabela();
    showInformation(QStringLiteral("Preços alterados com sucesso!!!"));
    accept();
}

} // namespace dolvero::retaguarda
