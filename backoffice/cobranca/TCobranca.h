#pragma once

#include "backoffice/cobranca/GeracaoCobranca.h"
#include "common/dados/UsoExclusivo.h"

#include <QDialog>

#include <map>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dolvero::retaguarda {

class TDatacliente;

// "Geração Automática de Boletos": charges the customers' open instalments of
// a period through one bank account, as bank slips ("Boletos de Cobrança")
// or by automatic debit ("Débito automático"). Each customer is charged by
// PROC_GERACOBRANCA; then the slips are made (MontaBoletos), in debit mode the
// remittance is written (GravaRemessaDebito), and the slips are previewed.
// The run's work tables AUXCOBRANCAS and COBRANCAINDIVIDUAL are one for the
// shop: one slip window at a time, here or on another computer (COBRANCAUSO);
// a second one says so and closes. The window closes after a run.
class TCobranca : public QDialog
{
    Q_OBJECT

public:
    explicit TCobranca(TDatacliente &dm, QWidget *parent = nullptr);
    ~TCobranca() override;

    static const QString MensagemEmUso;          // another slip window is open
    static const QString MensagemDataInvalida;    // "Data Inválida !!!"
    static const QString MensagemVencimento;      // a due date before today
    static const QString MensagemSemDebitos;      // no customer to charge
    static const QString MensagemSemDiretorio;    // the remittance folder is missing
    static const QString PerguntaEmail;           // "Deseja enviar os boletos por e-mail?"

    bool emUso() const { return uso_.obtido(); }
    // "Y" after a run that showed its slips, else "N".
    const QString &estado() const { return estado_; }
    // The scope: "Geração Global de Cobrança" or "Cobrança Individual".
    bool individual() const;
    void defineIndividual(bool individual);
    bool modoDebito() const;
    // The chosen account (CODIGO, CONTACORRENTE) and its bank number.
    int codigoBoletoEscolhido() const;

    QRadioButton *RadioButton1; // "Boletos de Cobrança"
    QRadioButton *RadioButton2; // "Débito automático"
    QComboBox *IB_LookupCombo1; // "Seleção do Banco"
    QLineEdit *MaskEdit1;       // "Período de Cobrança"
    QLineEdit *MaskEdit2;       // "até"
    QLineEdit *MaskEdit3;       // "Vencimento"
    QCheckBox *CheckBox2;       // "Cobrar apenas produtos da Classe de Cobrança"
    QComboBox *IB_LookupCombo2; // the class
    QCheckBox *CheckBox1;       // "Desconsiderar o vencimento diferenciado"
    QPushButton *BitBtn5;       // "Cobrança Individual"
    QPushButton *BitBtn2;       // "Gera a Cobrança"
    QLabel *Label2;             // the scope

    // Closing after a run that showed its slips offers to mail them; then
    // the work tables go to the next slip window.
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void FormCreate();
    void mudaModo();
    void habilita();
    // A date typed whole: a wrong one is told, a right one leads to the next
    // date; leaving it tells what was not told for its text yet.
    void dataDigitada(QLineEdit *edit);
    void saiDaData(QLineEdit *edit);
    // Tells what is wrong with a whole date (once for its text); false when
    // it is no date.
    bool confereData(QLineEdit *edit);
    void BitBtn2Click();
    void BitBtn5Click();
    void geraCobranca();
    static std::optional<QDate> data(const QLineEdit *edit);

    TDatacliente &dm_;
    UsoExclusivo uso_{QStringLiteral("COBRANCAUSO")};
    QString estado_ = QStringLiteral("N");
    // The account and class of the run whose slips were shown.
    struct CobrancaFeita
    {
        int banco = 0;
        QString contaCorrente;
        int classe = 0;
    };
    std::optional<CobrancaFeita> cobrancaFeita_;
    bool avisouUso_ = false;
    // The text of each date edit whose fault was told.
    std::map<const QLineEdit *, QString> avisadas_;
};

} // namespace dolvero::retaguarda
