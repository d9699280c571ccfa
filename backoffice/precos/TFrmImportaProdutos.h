#pragma once

#include "backoffice/precos/ImportacaoPrecos.h"
#include "common/compactacao/Compactacao.h"
#include "common/janelas/EventosEspacados.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace dolvero::retaguarda {

class TDatacliente;

// The most a price export may inflate to. Its statements are all read before
// they are applied (laboratories, classes and subclasses before the products
// that refer to them), so it is held tighter than the maker's files: a
// catalogue of 60,000 products exports some 40 MiB.
inline constexpr qint64 TamanhoMaximoScriptPrecos = qint64(128) << 20;
inline constexpr LimitesDescompactacao LimitesScriptPrecos{TamanhoMaximoScriptPrecos, RazaoMaximaDescompactacao};

// "Importação de Produtos": applies to this shop a price export of another
// (a ".EXP" file, any letter case, from a folder chosen with the folder
// dialog; the program's folder at first). The file is inflated into
// EXPORTAPRECO.SQL in the program's folder and its statements applied
// (ImportacaoPrecos). A file that would inflate past LimitesScriptPrecos, or
// is not Latin-1 text (control bytes, UTF-8), is refused naming it and why,
// and EXPORTAPRECO.SQL is left as it was. Statements not applied are written to
// ERRO_IMPORTACAO.LOG and shown over the window until ESC; after a clean
// import the .EXP file is deleted and the window closes. Opened only by the
// main window's handler (no menu item).
class TFrmImportaProdutos : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmImportaProdutos(TDatacliente &dm, QWidget *parent = nullptr);

    static const QString ArquivoSql;     // "EXPORTAPRECO.SQL"
    static const QString ArquivoLog;     // "ERRO_IMPORTACAO.LOG"
    static const QString Mascara;        // "*.EXP"
    static const QString FalhaDescompactar; // "Falha ao descompactar o arquivo para leitura!!!"
    static const QString Concluida;      // "Importação concluída com sucessos!!!"

    QLabel *LblPasta;           // the folder whose files are listed
    QPushButton *BtnPasta;      // "Selecionar Pasta...": the folder dialog
    QListWidget *FileListBox1;  // the .EXP files of the folder
    QPushButton *BtnImportar;   // "Importar Produtos", enabled while a file is selected
    QProgressBar *Gauge1;       // the statements run
    QPlainTextEdit *MemoErros;  // the log, over the whole window

    // The folder whose files the list shows.
    void setPasta(const QString &pasta);
    QString pasta() const { return pasta_; }

    void BtnPastaClick();
    void BtnImportarClick();

    ImportacaoPrecos importacao;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    // The window stays while the statements run.
    void closeEvent(QCloseEvent *evento) override;

private:
    void atualizaBotao();
    // Shows the log over the window and keeps it in ERRO_IMPORTACAO.LOG.
    void mostraErros(const std::vector<ErroImportacao> &erros);

    TDatacliente &dm_;
    QString pasta_;
    bool importando_ = false;
    EventosEspacados ultimosEventos_{QEventLoop::ExcludeUserInputEvents};
};

} // namespace dolvero::retaguarda
