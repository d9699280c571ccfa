#pragma once

#include "common/dinheiro/Money.h"
#include "common/inicio/Terminal.h"
#include "pos/tef/DialogosTef.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dolvero {
class CurrencyEdit;
}

namespace dolvero::pos {

class TDatacliente;
class TPDV;

// The TEF payment windows, each a borderless window over the sale screen's
// payment page (where the card/cheque submenu was), opened by the submenu
// (TPDV::Menu_Cheque_Cartao_TEF) and freed when it closes.

// What the CliSiTef windows share: the notice panel that the client's
// messages are put on, the notice flag (a notice is on the window: ESC then
// asks to interrupt the wait instead of leaving) and the window's tag, 1
// while an interruption is asked for.
class JanelaHostTef : public QDialog
{
    Q_OBJECT

public:
    QFrame *PnExibeAviso;
    QLabel *PnExibeAvisoLinha1;
    bool ExibindoAviso = false;

    int Tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // The set of dialogs asked for over this window.
    virtual const ConjuntoTef &conjunto() const = 0;
    // A notice (empty: none) on the line, its panel in front, the flag set.
    virtual void mostraAviso(const QString &linha);

    // The open CliSiTef payment window, else the open administrative one;
    // nullptr when neither is open.
    static JanelaHostTef *aberta();

    void done(int resultado) override;

protected:
    JanelaHostTef(TDatacliente &dm, QWidget *parent);
    void closeEvent(QCloseEvent *event) override;
    void montaAviso(const QColor &cor);

    TDatacliente &dm_;
    bool terminada_ = false;

private:
    int tag_ = 0;
};

// "Valor" of a card (or of a cheque when Label10 is "Cheque") under
// CliSiTef; the client's notices and dialogs show over it.
class TFrmTefDedicado : public JanelaHostTef
{
    Q_OBJECT

public:
    TFrmTefDedicado(TDatacliente &dm, TPDV &tela, QWidget *parent = nullptr);

    QFrame *PnValorPagar;
    QLabel *LblValorPagar; // "Entre com o valor a pagar"
    CurrencyEdit *HHFValor;
    QPushButton *BtnFoco;  // only takes the focus

    const ConjuntoTef &conjunto() const override { return ConjuntoDed; }

    void HHFValorExit();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TPDV &tela_;
    bool enviado_ = false;
};

// The host of CliSiTef's administrative functions (nothing opens it).
class TFrmTefADM : public JanelaHostTef
{
    Q_OBJECT

public:
    explicit TFrmTefADM(TDatacliente &dm, QWidget *parent = nullptr);

    const ConjuntoTef &conjunto() const override { return ConjuntoADM; }
    void mostraAviso(const QString &linha) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// The dial-up managers' card window: "Valor" and "Administradora", whose
// choice is the manager (REDECARD/VISANET/AMEX the dial-up one, TECBAN the
// discado one, HIPERCARD the Hiper one).
class TFrmTefDiscado : public QDialog
{
    Q_OBJECT

public:
    static const QString ValorNulo; // "O valor a pagar não pode ser nulo ou negativo!!!"

    TFrmTefDiscado(TDatacliente &dm, TPDV &tela, QWidget *parent = nullptr);

    CurrencyEdit *HHFValor;
    QComboBox *ComboBox2;

    void ComboBox2Change();
    void HHFValorExit();
    void done(int resultado) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TDatacliente &dm_;
    TPDV &tela_;
    bool enviado_ = false;
};

// The dial-up managers' cheque query: the cheque's data, checked when the
// CPF/CNPJ field is left, then queried; an approved cheque is recorded.
class TFrmConsultaCheque : public QDialog
{
    Q_OBJECT

public:
    TFrmConsultaCheque(TDatacliente &dm, TPDV &tela, QWidget *parent = nullptr);

    QComboBox *ComboBox2;
    QLineEdit *EdtBanco;
    QLineEdit *EdtAgencia;
    QLineEdit *EdtConta;
    QLineEdit *EdtCheque;
    CurrencyEdit *HHFValorCheque;
    QLineEdit *EdtChequepara;
    QLineEdit *EdtCPFCNPJ;

    void ComboBox2Change();
    void EdtCPFCNPJExit();
    void done(int resultado) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TDatacliente &dm_;
    TPDV &tela_;
    bool gravado_ = false;
    bool fechando_ = false;
};

// Registers the TEF windows (and the standalone cheque dialog) by class.
void RegistraFormulariosTef();

} // namespace dolvero::pos
