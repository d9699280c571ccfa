/*
 * Applies a bank's return file, chosen by kind of return, bank and file name, and then shows or
 * prints the resulting report. The choices cascade: abreBancos reloads the banks for the kind,
 * escolheBanco lists the files of the chosen bank's folder, and BitBtn1Click processes the
 * selected file and passes its report to mostra. The combo box and bancos_ are parallel lists
 * matched by index, and pasta_ is the folder of the names on display, so each pair has to change
 * together. Reloading the banks or choosing one disables the "Dar Baixa" button until a file is
 * picked again.
 */
#include "backoffice/cobranca/TRetCnab.h"

#include "backoffice/cobranca/BaixaRetorno.h"
#include "backoffice/cobranca/ErrosCobranca.h"
#include "backoffice/cobranca/GeracaoCobranca.h"
#include "backoffice/cobranca/RemessaDebito.h"
#include "backoffice/cobranca/RetornoCnab240.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/dialogos/TProgresso.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/fb/Attachment.h"
#include "common/fb/Transaction.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

TRetCnab::TRetCnab(TDatacliente &dm, QWidget *parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("TRetCnab"));
    setWindowTitle(QStringLiteral("Baixa Automática"));
    auto *layout = new QVBoxLayout(this);

    auto *modo = new QGroupBox(QStringLiteral("Seleção de Modo"), this);
    auto *lm = new QHBoxLayout(modo);
    Visualizacao = new QRadioButton(QStringLiteral("Visualização"), modo);
    Impressao = new QRadioButton(QStringLiteral("Impressão"), modo);
    Impressao->setChecked(true);
    lm->addWidget(Visualizacao);
    lm->addWidget(Impressao);
    layout->addWidget(modo);

    auto *tipo = new QGroupBox(QStringLiteral("Tipo de Retorno"), this);
    auto *lt = new QHBoxLayout(tipo);
    Boletos = new QRadioButton(QStringLiteral("Boletos de Cobrança"), tipo);
    Debito = new QRadioButton(QStringLiteral("Débito automático"), tipo);
    Boletos->setChecked(true);
    lt->addWidget(Boletos);
    lt->addWidget(Debito);
    layout->addWidget(tipo);

    auto *banco = new QGroupBox(QStringLiteral("Selecione um banco"), this);
    DBLookupComboBox1 = new QComboBox(banco);
    (new QVBoxLayout(banco))->addWidget(DBLookupComboBox1);
    layout->addWidget(banco);

    auto *arquivos = new QGroupBox(QStringLiteral("Selecione o Arquivo a dar Baixa"), this);
    FileListBox1 = new QListWidget(arquivos);
    (new QVBoxLayout(arquivos))->addWidget(FileListBox1);
    layout->addWidget(arquivos);

    Richedit1 = new QPlainTextEdit(this);
    Richedit1->setReadOnly(true);
    Richedit1->hide();
    layout->addWidget(Richedit1);

    auto *botoes = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Dar Baixa"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Cancela"), this);
    BitBtn1->setDefault(true);
    BitBtn1->setEnabled(false);
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    layout->addLayout(botoes);

    FileListBox1->installEventFilter(this);
    // Boletos and Debito exclude each other, so this one signal reports a change in either
    // direction.
    connect(Boletos, &QRadioButton::toggled, this, safeSlot(this, [this] { abreBancos(); }));
    connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, this, safeSlot(this, [this] { escolheBanco(); }));
    connect(FileListBox1, &QListWidget::itemClicked, this,
            safeSlot(this, [this] { BitBtn1->setEnabled(FileListBox1->count() > 0); }));
    // A file chosen by keys (the arrows, Home, End) as by a click.
    connect(FileListBox1, &QListWidget::itemSelectionChanged, this,
            safeSlot(this, [this] { BitBtn1->setEnabled(!FileListBox1->selectedItems().isEmpty()); }));
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // Boletos was checked before its signal was connected, so the first load has to be called
    // here.
    abreBancos();
}

TRetCnab::~TRetCnab() = default;

// Runs at construction and whenever the kind of return changes. The old bank choice is dropped,
// because the layout, folder and extension come from different columns for each kind.
void TRetCnab::abreBancos()
{
    BitBtn1->setEnabled(false);
    // Until a bank is chosen, the list shows the program folder with the default mask.
    listaArquivos(dm_.pastaPrograma(), QStringLiteral("*.YCH"));
    // The columns of the return's kind, under the names of the slip return.
    const QString colunas = Boletos->isChecked()
                                ? QStringLiteral("LAYOUTRETORNO, DIRETORIORECEPCAO, EXTENSAORECEPCAO")
                                : QStringLiteral("DEBAUTLAYOUTRETORNO AS LAYOUTRETORNO, DEBAUTDIRETORIORETORNO AS "
                                                 "DIRETORIORECEPCAO, DEBAUTEXTENSAORETORNO AS EXTENSAORECEPCAO");
    // A WHERE clause cannot use an alias from the select list, so the filter needs the real column
    // name. For direct debit that is DEBAUTLAYOUTRETORNO, even though the row returns it as
    // LAYOUTRETORNO.
    const QString layout = Boletos->isChecked() ? QStringLiteral("LAYOUTRETORNO") : QStringLiteral("DEBAUTLAYOUTRETORNO");
    fb::Transaction tra(dm_.IBDolvero);
    // Banks without a slip code are left out, and so are those whose layout for this kind is null
    // or blank; COALESCE turns null into an empty string so that one comparison covers both.
    const auto linhas = dm_.IBDolvero.query(
        tra, QStringLiteral("SELECT CODIGO, CODIGOBOLETO, CONTACORRENTE, %1, "
                            "CODIGOBOLETO || ' - ' || NOME || ' - ' || CONTACORRENTE AS DESCRICAO FROM BANCOS "
                            "WHERE (CODIGOBOLETO IS NOT NULL) AND (TRIM(COALESCE(%2, '')) <> '') "
                            "ORDER BY NOME")
                 .arg(colunas, layout));
    tra.commit();
    // Clearing and refilling the combo box would emit currentIndexChanged, and the first item
    // added would be selected at once, making escolheBanco list that bank's files. The signals
    // stay blocked until the function ends, past the reset to -1.
    const QSignalBlocker bloqueio(DBLookupComboBox1);
    bancos_.clear();
    DBLookupComboBox1->clear();
    for (const fb::Row &l : linhas) {
        Banco b;
        b.codigo = static_cast<int>(l.integer(QStringLiteral("CODIGO")).value_or(0));
        b.codigoBoleto = static_cast<int>(l.integer(QStringLiteral("CODIGOBOLETO")).value_or(0));
        b.conta = l.text(QStringLiteral("CONTACORRENTE")).value_or(QString());
        b.layout = l.text(QStringLiteral("LAYOUTRETORNO")).value_or(QString()).trimmed();
        b.diretorio = l.text(QStringLiteral("DIRETORIORECEPCAO")).value_or(QString()).trimmed();
        b.extensao = l.text(QStringLiteral("EXTENSAORECEPCAO")).value_or(QString()).trimmed();
        // Each record is added in the same pass as its combo box item, and no row is skipped, so
        // index i means the same bank in both lists.
        bancos_.push_back(b);
        DBLookupComboBox1->addItem(l.text(QStringLiteral("DESCRICAO")).value_or(QString()));
    }
    DBLookupComboBox1->setCurrentIndex(-1);
}

// Besides answering the combo box, this is called after a file has been processed, to read the
// folder again.
void TRetCnab::escolheBanco()
{
    BitBtn1->setEnabled(false);
    const int i = DBLookupComboBox1->currentIndex();
    if (i < 0 || i >= static_cast<int>(bancos_.size()))
        return;
    const Banco &b = bancos_[static_cast<std::size_t>(i)];
    // A bank with no folder of its own falls back to the program folder and the default mask.
    // Otherwise the mask is built from its extension: "RET" gives "*.RET".
    if (b.diretorio.isEmpty())
        listaArquivos(dm_.pastaPrograma(), QStringLiteral("*.YCH"));
    else
        listaArquivos(b.diretorio, QStringLiteral("*.") + b.extensao);
}

void TRetCnab::listaArquivos(const QString &pasta, const QString &mascara)
{
    // The list holds bare file names, so the folder is remembered for BitBtn1Click to build the
    // full path.
    pasta_ = pasta;
    FileListBox1->clear();
    QDir dir(pasta);
    dir.setNameFilters({mascara});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    // A folder that does not exist yields no entries, so the list is simply left empty.
    FileListBox1->addItems(dir.entryList()); // name filters match case-insensitively
}

// Sees the list's key presses before the list does. Escape there cancels the window, and returning
// true keeps the key from being handled a second time; other events take the normal route.
bool TRetCnab::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == FileListBox1 && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TRetCnab::BitBtn1Click()
{
    const int i = DBLookupComboBox1->currentIndex();
    QListWidgetItem *item = FileListBox1->currentItem();
    // Enter or a click can only proceed with a bank and a current file; currentItem is null when
    // the list has none.
    if (i < 0 || i >= static_cast<int>(bancos_.size()) || !item)
        return;
    const Banco &b = bancos_[static_cast<std::size_t>(i)];
    const QString arquivo = QDir(pasta_).filePath(item->text());

    ContaRetorno conta;
    conta.codigoBoleto = b.codigoBoleto;
    conta.contaCorrente = b.conta;
    conta.centroCusto = DolveroConfig(dm_.pastaPrograma()).centroCusto();
    conta.operador = fb::toText(dm_.TBFuncionarios.campo(QStringLiteral("NOME"))).value_or(QString());
    ResultadoBaixa resultado;
    const bool boletos = Boletos->isChecked();
    // The layout must match the kind of return as well. A bank with LayoutCnab240 is read when
    // Boletos is checked, but the same layout under Debito goes to the else branch.
    if ((boletos && b.layout == LayoutCnab240) || (!boletos && b.layout == LayoutFebraban04)) {
        // The progress window while the file is applied, closed however the
        // run ends (before any message of it).
        ProgressoAberto progresso(this, QStringLiteral("Processando Retorno..."));
        // Holds progresso by reference, so it must not be used after this block ends.
        const AvancoBaixa avanca = [&progresso](int feitos, int total) { progresso.posicao(feitos, total); };
        try {
            // Only the chosen side is evaluated, so LeContaCobranca runs for direct debit alone.
            resultado = boletos ? BaixaRetornoCnab240(dm_.IBDolvero, conta, arquivo, avanca)
                                : BaixaRetornoDebito(dm_.IBDolvero, LeContaCobranca(dm_.IBDolvero, b.codigo, b.conta),
                                                     conta, arquivo, avanca);
        } catch (const ErroArquivoRetorno &e) {
            progresso.fecha();
            showError(e.mensagem()); // nothing applied, the file stays in the list
            return;
        } catch (const ErroRemessa &e) {
            progresso.fecha();
            showError(e.mensagem()); // nothing applied, the file stays in the list
            return;
        }
        progresso.fecha();
    } else {
        // A layout this window does not read: the file is only put aside.
        resultado.movidoPara = MoveParaBaixados(arquivo, resultado.falhaMovimento);
    }
    mostra(resultado.relatorio);
    if (!resultado.falhaMovimento.isEmpty())
        showNotice(resultado.falhaMovimento);
    // Refreshes the list and disables the button, so the next file has to be selected anew.
    escolheBanco();
}

void TRetCnab::mostra(const QStringList &relatorio)
{
    // Set even when the report is empty, so that the text of an earlier file does not remain.
    Richedit1->setPlainText(relatorio.join(u'\n'));
    if (relatorio.isEmpty())
        return;
    // The mode is read when the report is ready, not when the file was chosen: Visualizacao opens
    // the text box in a maximized window, and otherwise the same lines go to ImprimeMemo.
    if (Visualizacao->isChecked()) {
        Richedit1->show();
        showMaximized();
    } else {
        dm_.ImprimeMemo(relatorio, 0);
    }
}

} // namespace dolvero::retaguarda
