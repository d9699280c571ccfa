/*
 * Lists the .EXP files of a folder, unpacks the chosen one into a script in the program's folder,
 * parses it and hands the result to importacao, which applies it. An import without errors deletes
 * the .EXP and closes the window; one with errors shows them in MemoErros over the window and
 * writes them to a log. importando_ marks the time in which importa runs and the window must not
 * close. atualizaBotao derives the state of BtnImportar from the list and the memo, so it is
 * called after either changes.
 */
#include "backoffice/precos/TFrmImportaProdutos.h"

#include "backoffice/dados/TDatacliente.h"
#include "common/configuracao/FolderFiles.h"
#include "common/configuracao/GravaArquivo.h"
#include "common/texto/Latin1.h"
#include "common/janelas/CursorEspera.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace dolvero::retaguarda {

const QString TFrmImportaProdutos::ArquivoSql = QStringLiteral("EXPORTAPRECO.SQL");
const QString TFrmImportaProdutos::ArquivoLog = QStringLiteral("ERRO_IMPORTACAO.LOG");
const QString TFrmImportaProdutos::Mascara = QStringLiteral("*.EXP");
const QString TFrmImportaProdutos::FalhaDescompactar = QStringLiteral("Falha ao descompactar o arquivo para leitura!!!");
const QString TFrmImportaProdutos::Concluida = QStringLiteral("Importação concluída com sucessos!!!");

namespace {


// Refuses, as it is inflated, a script that is not Latin-1 text.
std::function<void(QByteArrayView)> confereLatin1(const QString &arquivo)
{
    // Shared because std::function may copy the lambda, and the check carries its state from one
    // piece to the next. The line number in the message thus counts from the start of the script
    // and not of the piece.
    auto texto = std::make_shared<Latin1TextCheck>(Latin1TextCheck::Lines::Several);
    return [texto, arquivo](QByteArrayView pedaco) {
        if (texto->add(pedaco))
            return;
        const QString onde =
            texto->fault() == Latin1TextCheck::Fault::Utf8
                ? QStringLiteral("a linha %1 está em UTF-8").arg(texto->line())
                : QStringLiteral("a linha %1 tem o byte de controle 0x%2")
                      .arg(texto->line())
                      .arg(int(texto->controlByte()), 2, 16, QLatin1Char('0'));
        // The callback returns nothing, so throwing is its way to refuse the script and stop the
        // unpacking.
        throw ErroCompactacao(
            QStringLiteral("O arquivo %1 não é um texto em Latin-1 (ISO-8859-1): %2.").arg(arquivo, onde));
    };
}

} // namespace

TFrmImportaProdutos::TFrmImportaProdutos(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , importacao(dm)
    , dm_(dm)
{
    setObjectName(QStringLiteral("FrmImportaProdutos"));
    setWindowTitle(QStringLiteral("Importação de Produtos"));

    LblPasta = new QLabel(this);
    LblPasta->setObjectName(QStringLiteral("LblPasta"));
    BtnPasta = new QPushButton(QStringLiteral("Selecionar Pasta..."), this);
    BtnPasta->setObjectName(QStringLiteral("BtnPasta"));
    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    BtnImportar = new QPushButton(QStringLiteral("Importar Produtos"), this);
    BtnImportar->setObjectName(QStringLiteral("BtnImportar"));
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 1);
    Gauge1->setValue(0);
    for (QPushButton *b : {BtnPasta, BtnImportar})
        b->setAutoDefault(false);

    auto *pasta = new QHBoxLayout;
    pasta->addWidget(LblPasta, 1);
    pasta->addWidget(BtnPasta);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pasta);
    layout->addWidget(FileListBox1, 1);
    layout->addWidget(Gauge1);
    layout->addWidget(BtnImportar);

    // The log covers the whole window while it shows.
    MemoErros = new QPlainTextEdit(this);
    MemoErros->setObjectName(QStringLiteral("MemoErros"));
    MemoErros->setReadOnly(true);
    MemoErros->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The memo belongs to no layout; mostraErros and resizeEvent give it its size.
    MemoErros->hide();
    resize(520, 400);

    connect(BtnPasta, &QPushButton::clicked, this, safeSlot(this, [this] { BtnPastaClick(); }));
    connect(BtnImportar, &QPushButton::clicked, this, safeSlot(this, [this] { BtnImportarClick(); }));
    connect(FileListBox1, &QListWidget::currentRowChanged, this, safeSlot(this, [this] { atualizaBotao(); }));

    importacao.progresso = [this](int feitos, int total) {
        // An empty script may report a total of 0, and a range of 0 to 0 would turn the bar into a
        // busy animation, hence at least 1.
        Gauge1->setRange(0, std::max(total, 1));
        Gauge1->setValue(feitos);
        ultimosEventos_.deixaPassar();
    };

    // Comes last because it fills the label and the list and, through atualizaBotao, reads
    // BtnImportar and MemoErros, which must exist by then.
    setPasta(dm.pastaPrograma());
}

void TFrmImportaProdutos::setPasta(const QString &pasta)
{
    pasta_ = QDir(pasta).absolutePath();
    LblPasta->setText(QDir::toNativeSeparators(pasta_));
    FileListBox1->clear();
    FileListBox1->addItems(filesByMask(pasta_, Mascara));
    // Called directly because refilling a list that had no current row need not emit
    // currentRowChanged.
    atualizaBotao();
}

void TFrmImportaProdutos::atualizaBotao()
{
    // Needs a chosen file and a hidden log: while the log covers the window, the list under it
    // cannot be seen.
    BtnImportar->setEnabled(FileListBox1->currentItem() != nullptr && !MemoErros->isVisible());
}

void TFrmImportaProdutos::BtnPastaClick()
{
    QFileDialog dialogo(this, QStringLiteral("Pasta do arquivo de importação"));
    dialogo.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    dialogo.setFileMode(QFileDialog::Directory);
    dialogo.setDirectory(pasta_);
    if (DialogHost::exec(dialogo) != ModalResult::Ok)
        return;
    // value(0) gives an empty string when nothing was selected, and the folder then stays as it
    // was.
    const QString escolhida = dialogo.selectedFiles().value(0);
    if (!escolhida.isEmpty())
        setPasta(escolhida);
}

void TFrmImportaProdutos::BtnImportarClick()
{
    const QListWidgetItem *item = FileListBox1->currentItem();
    if (!item)
        return;
    BtnImportar->setEnabled(false);
    const QString origem = QDir(pasta_).filePath(item->text());
    const QString script = QDir(dm_.pastaPrograma()).filePath(ArquivoSql);

    // Three outcomes: no value when nothing was applied, an empty list when all went well, and a
    // filled list when there are errors to show.
    std::optional<std::vector<ErroImportacao>> erros;
    try {
        ScriptLido lido;
        // Unpacking, opening and reading share one message, and a failure in any of them returns
        // before importa is called.
        try {
            dm_.DescompactarArquivo(origem, script, LimitesScriptPrecos, confereLatin1(origem));
            QFile arquivo(script);
            if (!arquivo.open(QIODevice::ReadOnly))
                throw std::runtime_error(arquivo.errorString().toStdString());
            lido = leScript(arquivo);
            // A read error in the middle can look like the end of the file, so it is checked after
            // parsing; otherwise a truncated script could be imported as if it were whole.
            if (arquivo.error() != QFileDevice::NoError)
                throw std::runtime_error(arquivo.errorString().toStdString());
        } catch (const std::exception &erro) {
            atualizaBotao();
            showError(FalhaDescompactar + QLatin1Char('\n') + exceptionText(erro));
            return;
        }
        Gauge1->setValue(0);
        CursorEspera espera;
        // The progress handler lets events through during importa, so a request to close can
        // arrive then; closeEvent refuses it while this is set.
        importando_ = true;
        erros = importacao.importa(lido);
        importando_ = false;
    } catch (...) {
        // Without this reset an exception would leave closeEvent refusing for as long as the
        // window exists.
        importando_ = false;
        atualizaBotao();
        throw;
    }
    if (!erros) {
        // Nothing was applied; the failure was shown.
        atualizaBotao();
        return;
    }
    if (!erros->empty()) {
        // The window stays open and the .EXP is kept, so the import can be tried again.
        mostraErros(*erros);
        return;
    }
    // Reached only with an empty error list; the file then drops out of the folder's list.
    QFile::remove(origem);
    showInformation(Concluida);
    accept();
}

void TFrmImportaProdutos::mostraErros(const std::vector<ErroImportacao> &erros)
{
    const QStringList linhas = ImportacaoPrecos::linhasDoLog(erros);
    MemoErros->setPlainText(linhas.join(QLatin1Char('\n')));
    MemoErros->setGeometry(rect());
    MemoErros->show();
    MemoErros->raise();
    MemoErros->setFocus(Qt::OtherFocusReason);
    // Must follow show(), as atualizaBotao looks at whether the memo is visible.
    atualizaBotao();

    // Latin-1 text with CR LF, as the program's other text files; the
    // database's texts and the file's statements are Latin-1 already.
    QByteArray conteudo;
    for (const QString &linha : linhas)
        conteudo += linha.toLatin1() + "\r\n";
    QString falha;
    // A log that cannot be written only adds a message; the errors are still on screen.
    if (!gravaArquivoInteiro(QDir(dm_.pastaPrograma()).filePath(ArquivoLog), conteudo, &falha))
        showError(QStringLiteral("Falha ao gravar o arquivo %1!!!\n%2").arg(ArquivoLog, falha));
}

void TFrmImportaProdutos::keyPressEvent(QKeyEvent *evento)
{
    // The first Escape only puts the log away and returns to the list. With the log hidden the key
    // goes on to QDialog, which closes the window.
    if (evento->key() == Qt::Key_Escape && MemoErros->isVisible()) {
        MemoErros->hide();
        atualizaBotao();
        FileListBox1->setFocus(Qt::OtherFocusReason);
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TFrmImportaProdutos::closeEvent(QCloseEvent *evento)
{
    if (importando_) {
        // An ignored close event leaves the window open, so importa can finish with its dialog and
        // gauge still there.
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

void TFrmImportaProdutos::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    // Keeps the memo covering the whole window, hidden or not, since no layout does it.
    MemoErros->setGeometry(rect());
}

} // namespace dolvero::retaguarda
