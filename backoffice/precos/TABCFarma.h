#pragma once

#include "backoffice/precos/TabelaAbcfarma.h"
#include "backoffice/precos/UsoExclusivoAbcfarma.h"
#include "common/rede/TransferenciaFtp.h"
#include "common/consulta/Consulta.h"
#include "common/janelas/EventosEspacados.h"

#include <QDialog>

#include <optional>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace dolvero {
class ModeloConsulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Atualização de Preços (Tabela ABCFARMA)": reads the price table, downloaded
// from the maker's FTP server (compressed, "TABELA.TXT_", inflated into
// "TABELA.TXT" in the program's folder) or picked from a folder, compares it
// line by line with the product register (ImportacaoAbcfarma), shows the
// differences for review and applies the ones kept marked through
// PROC_GRAVAPRECOABCFARMA. A zero price never replaces a price: the row of
// a line without a price for the chosen rate (a zero sale price or unit
// cost) is counted apart ("Medic. sem preço na tabela"), shown after the
// others and never marked, and a medicine not registered is not listed.
//
// The work table TMP_ABCFARMA is one for the shop: the window holds it
// (UsoExclusivoAbcfarma) from its creation to its closing, and a second
// window, here or on another computer, says so and closes.
//
// The FTP server is configured in section [ABCFARMA] of dolvero.ini:
// Servidor, Porta (21), Usuario, Senha.
class TABCFarma : public QDialog
{
    Q_OBJECT

public:
    explicit TABCFarma(TDatacliente &dm, QWidget *parent = nullptr);
    ~TABCFarma() override;

    static const QString ArquivoCompactado; // "TABELA.TXT_"
    static const QString ArquivoTabela;     // "TABELA.TXT"
    static const QString SecaoIni;          // "ABCFARMA"
    // A click on the "Alterar" box of a row without a price in the table.
    static const QString SemPrecoNaTabela;

    // Whether the window holds the work table (false: another one does).
    bool emUso() const { return uso_.obtido(); }
    OpcaoPreco opcaoEscolhida() const;

    // "Selecione a Tabela de Preços desejada", in OpcaoPreco's order.
    QGroupBox *RadioGroup1;
    std::vector<QRadioButton *> OpcoesPreco;
    // Mode: "ATUALIZAÇÃO ON-LINE" / "ATUALIZAÇÃO OFF-LINE".
    QGroupBox *RadioGroup2;
    QRadioButton *RbOnLine;
    QRadioButton *RbOffLine;
    // On-line.
    QPushButton *BtnDownload; // "DOWNLOAD" / "DA TABELA"
    QLabel *LblStatus;
    QProgressBar *Gauge1;
    // Off-line: the folder, its subfolders and the tables in it.
    QGroupBox *GrpArquivos;
    QLabel *LblPasta;
    QListWidget *DirectoryListBox1;
    QListWidget *FileListBox1; // files named TABELA.TXT, any letter case
    QPushButton *BtnLerTabela; // "LER A TABELA"
    // Review.
    QTableView *DBGrid1;
    QLabel *LblIncluidos;
    QLabel *LblAumentados;
    QLabel *LblBaixados;
    QLabel *LblSemPreco; // rows whose line has a zero sale price or cost: never marked nor applied
    QPushButton *BtnAtualizar;
    QPushButton *BtnMarcarTodos;
    QPushButton *BtnDesmarcarTodos;
    QPushButton *BtnDesmarcarAumentados;
    QPushButton *BtnDesmarcarBaixados;
    QPushButton *BtnDesmarcarNovos;

    Consulta QTmpAbcfarma; // the review rows
    Consulta QTotaliza;    // the counts
    Consulta ProcGravaPreco;

    // The folder whose tables the off-line list shows.
    void setPasta(const QString &pasta);
    QString pasta() const { return pasta_; }

    // Handlers.
    void BtnDownloadClick();
    void BtnLerTabelaClick();
    void BtnAtualizarClick();
    void BtnMarcarTodosClick();
    void BtnDesmarcarTodosClick();
    void BtnDesmarcarAumentadosClick();
    void BtnDesmarcarBaixadosClick();
    void BtnDesmarcarNovosClick();
    // A click on the "Alterar" box of a row flips it and posts it.
    void DBGrid1CellClick(int linha, int coluna);
    void TotalizaTabela();

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    enum class Etapa { Escolha, Leitura, Revisao };

    void montaTela();
    void FormCreate();
    void mudaModo();
    void mudaEtapa(Etapa etapa);
    void atualizaBotoes();
    // Reads the table file and fills the review; back to choosing on failure.
    void LeTabela(const QString &arquivo);
    void desmarca(const QStringList &where);
    void avancaGauge(qint64 feitos, qint64 total);
    void deixaPassarEventos();
    ContaFtp contaFtp() const;

    TDatacliente &dm_;
    UsoExclusivoAbcfarma uso_;
    QButtonGroup *grupoPrecos_;
    ModeloConsulta *modelo_;
    QString pasta_;
    Etapa etapa_ = Etapa::Escolha;
    bool avisouUso_ = false;
    EventosEspacados ultimosEventos_;
};

} // namespace dolvero::retaguarda
