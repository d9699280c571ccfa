#pragma once

#include <QDialog>
#include <QString>

#include <vector>

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace dolvero::retaguarda {

class TDatacliente;

// "Baixa Automática": applies a bank's CNAB 240 return of paid slips
// (BaixaRetornoCnab240) or its automatic-debit return (BaixaRetornoDebito),
// chosen from the account's return folder, and shows
// ("Visualização") or prints ("Impressão") the report. A bad file is refused
// naming the line and the field and stays in the list; a file applied moves
// into "Baixados" of its folder, and a move that fails is told.
class TRetCnab : public QDialog
{
    Q_OBJECT

public:
    explicit TRetCnab(TDatacliente &dm, QWidget *parent = nullptr);
    ~TRetCnab() override;

    QRadioButton *Visualizacao;    // "Visualização"
    QRadioButton *Impressao;       // "Impressão"
    QRadioButton *Boletos;         // "Boletos de Cobrança"
    QRadioButton *Debito;          // "Débito automático"
    QComboBox *DBLookupComboBox1;  // "Selecione um banco"
    QListWidget *FileListBox1;     // "Selecione o Arquivo a dar Baixa"
    QPushButton *BitBtn1;          // "Dar Baixa"
    QPushButton *BitBtn2;          // "Cancela"
    QPlainTextEdit *Richedit1;     // the report

    // The folder the list shows.
    const QString &pasta() const { return pasta_; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    struct Banco
    {
        int codigo = 0;
        int codigoBoleto = 0;
        QString conta;
        QString layout;
        QString diretorio;
        QString extensao;
    };

    void abreBancos();
    void escolheBanco();
    void listaArquivos(const QString &pasta, const QString &mascara);
    void BitBtn1Click();
    void mostra(const QStringList &relatorio);

    TDatacliente &dm_;
    std::vector<Banco> bancos_;
    QString pasta_;
};

} // namespace dolvero::retaguarda
