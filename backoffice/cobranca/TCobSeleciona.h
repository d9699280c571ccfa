#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace dolvero::retaguarda {

class TCobranca;
class TDatacliente;

// "Seleção Individual de Cobrança": picks the customers of a run one by one
// or by a filter into COBRANCAINDIVIDUAL. In debit mode only the customers
// registered for debit at the chosen bank are offered; in slip mode those
// registered are left out. "OK" with a selection makes the run individual;
// "Cancela" empties the selection and makes it global again.
class TCobSeleciona : public QDialog
{
    Q_OBJECT

public:
    TCobSeleciona(TDatacliente &dm, TCobranca &cobranca, QWidget *parent = nullptr);

    static const QString MensagemNenhumCliente;  // "Não há nenhum cliente selecionado!!!"
    static const QString MensagemJaSelecionado;  // "Cliente já selecionado!!!"
    static const QString MensagemSemSelecao;     // "Nenhum cliente foi selecionado!!!"

    // The selection, as COBRANCAINDIVIDUAL holds it (by name).
    std::vector<std::int64_t> selecionados() const;

    QLineEdit *IB_SearchEdit1;   // "Digite o código ou nome do cliente"
    QListWidget *Clientes;       // the search's result
    QListWidget *Selecao;        // the selection
    QPushButton *BtnSeleciona;   // "Seleciona"
    QPushButton *BtnDesfaz;      // "Desfaz"
    QPushButton *BtnLimpa;       // "Limpa"
    QRadioButton *RbTodos;       // "Todos os códigos"
    QRadioButton *RbIntervalo;   // "Intervalo entre"
    QLineEdit *EdtDe;            // "000000"
    QLineEdit *EdtAte;           // "999999"
    QRadioButton *RbMaiorIgual;  // "Código maior ou igual a"
    QLineEdit *EdtMaiorIgual;    // "1000000"
    QCheckBox *ChkCidade;        // "Filtrar clientes com nome de cidade contendo"
    QLineEdit *EdtCidade;        // lower case, up to 25 characters
    QPushButton *BtnFiltro;      // "Executa o Filtro"
    QPushButton *BtnOk;          // "OK"
    QPushButton *BtnCancela;     // "Cancela"

    void done(int resultado) override;

private:
    void pesquisa();
    void atualizaSelecao();
    void seleciona();
    void desfaz();
    void limpa();
    void executaFiltro();
    void ok();
    void cancela();

    TDatacliente &dm_;
    TCobranca &cobranca_;
    bool podeFechar_ = false;
};

} // namespace dolvero::retaguarda
