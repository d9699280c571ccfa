#pragma once

#include "common/janelas/DialogHost.h"
#include "pos/tef/LinhaCMC7.h"

#include <QColor>
#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace dolvero {
class CurrencyEdit;
}

namespace dolvero::pos {

// The small dialogs CliSiTef asks for while a transaction runs: menus,
// notices, confirmations, long texts and typed fields. Each role is written
// once; it comes in two sets, the Ded set over the CliSiTef payment window
// (TFrmTefDedicado) and the ADM set over the administrative window
// (TFrmTefADM), which differ only in what ConjuntoTef holds.
struct ConjuntoTef
{
    // Ded: fixed 390 x 150; ADM: the designed client area.
    QSize tamanho;
    bool tamanhoFixo;
    QColor cor;
    QString rodapeConfirmacao;
    QString textoConfirmacao; // the confirmation's text until the message replaces it
    // Only "0" to "9", backspace, ENTER, ESC and DEL reach the cheque's
    // fields (but C3).
    bool filtraCheque;
};

extern const ConjuntoTef ConjuntoDed;
extern const ConjuntoTef ConjuntoADM;

// What every member shares: a borderless window at (25, 168) that sees the
// keys before its controls; it starts with no result and closes only once
// one is set. The caller frees it.
class DialogoTef : public QDialog
{
    Q_OBJECT

public:
    const ConjuntoTef &conjunto() const { return conjunto_; }
    ModalResult resultado() const { return resultado_; }
    void termina(ModalResult resultado);
    void done(int resultado) override;

protected:
    DialogoTef(const ConjuntoTef &conjunto, const QString &nome, QWidget *parent);

    // Once the controls are made: every one of them is watched.
    void vigiaControles();
    // A key before the control gets it; true when taken.
    virtual bool teclaAntes(QKeyEvent *evento);
    // ENTER ends the window with `enter`, ESC with `esc`; true when it was
    // one of them.
    bool terminaComEnterOuEsc(const QKeyEvent *evento, ModalResult enter, ModalResult esc);
    // The control left for another of the window.
    virtual void saiuDe(QWidget *controle);
    // ENTER moves the focus on from the control that has it, unless its
    // "Tag" is 1 or it is a button; true when it moved.
    bool avancaFoco();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

    const ConjuntoTef &conjunto_;

private:
    ModalResult resultado_ = ModalResult::None;
};

// Menu: a header over a grid of the options; ENTER takes the selected row,
// ESC goes back, a digit takes the row whose value it is.
class TefMenu : public DialogoTef
{
    Q_OBJECT

public:
    QLabel *PnMenuOpcoesCabecalho;
    QTableView *PnMenuOpcoesOpcoes;
    // Descricao (shown), Valor and the option's position in the list the
    // client sent (hidden).
    QStandardItemModel *TBMenu;

    // Lists the options ("value:text"): a blank one is skipped.
    void defineOpcoes(const QStringList &opcoes);
    // The option of the selected row, by its position in the list given;
    // -1 when none.
    int opcaoEscolhida() const;

protected:
    TefMenu(const ConjuntoTef &conjunto, QWidget *parent);
    bool teclaAntes(QKeyEvent *evento) override;
};

// Operator notice: only ENTER ends it (OK).
class TefAvisoOperador : public DialogoTef
{
    Q_OBJECT

public:
    QLabel *PnAguardaOperadorAviso; // the notice
    QLabel *PnAguardaOperadorRodape; // "TECLE ENTER PARA CONTINUAR"

protected:
    TefAvisoOperador(const ConjuntoTef &conjunto, QWidget *parent);
    bool teclaAntes(QKeyEvent *evento) override;
};

// Confirmation: ENTER Yes, ESC No.
class TefConfirmacao : public DialogoTef
{
    Q_OBJECT

public:
    QLabel *PnConfirmacaoMensagem;
    QLabel *PnConfirmacaoRodape;

protected:
    TefConfirmacao(const ConjuntoTef &conjunto, QWidget *parent);
    bool teclaAntes(QKeyEvent *evento) override;
};

// Text entry: the edit with the minimum and maximum length and the field's
// type (500: the manager's password, masked and checked).
class TefEntraValor : public DialogoTef
{
    Q_OBJECT

public:
    static const QString SenhaIncorreta; // "Senha Gerente Incorreta!!!"

    QLabel *PnEntraValorCabecalho;
    QLineEdit *PnEntraValorEdit;

    // The manager's password hash (PADRAO.SENHAGERENTE) the type 500 is
    // checked against.
    void defineCampo(int minimo, int maximo, int tipoCampo, const QString &senhaGerente);
    // Leaving the edit: the password (type 500), then the minimum length;
    // false when refused (message shown, focus on the edit).
    bool PnEntraValorEditExit();

protected:
    TefEntraValor(const ConjuntoTef &conjunto, QWidget *parent);
    bool teclaAntes(QKeyEvent *evento) override;
    void saiuDe(QWidget *controle) override;

private:
    int minimo_ = 0;
    int tipoCampo_ = 0;
    QString senhaGerente_;
    QPushButton *segue_;
};

// Money entry: the amount, 0 and empty at first.
class TefValorMonetario : public DialogoTef
{
    Q_OBJECT

public:
    QLabel *PnMonetarioCabecalho;
    CurrencyEdit *PnMonetarioValor;

protected:
    TefValorMonetario(const ConjuntoTef &conjunto, QWidget *parent);
    bool teclaAntes(QKeyEvent *evento) override;
};

// Long message: a read-only memo; ENTER OK, ESC Cancel.
class TefMemo : public DialogoTef
{
    Q_OBJECT

public:
    QPlainTextEdit *MemoConsulta;
    QLabel *MemoRodape; // "TECLE ENTER PARA CONTINUAR"

protected:
    TefMemo(const ConjuntoTef &conjunto, QWidget *parent);
    bool teclaAntes(QKeyEvent *evento) override;
    void showEvent(QShowEvent *event) override;
};

// Cheque: its CMC-7 line read (or typed), or its data typed field by field;
// the answer is built when the CMC-7 field or C3 is left:
// "1:" + the line, or "0:" + the typed data padded with zeros to their
// widths. ENTER leaves the field first and ends with OK only once there is
// an answer.
class TefCheque : public DialogoTef
{
    Q_OBJECT

public:
    static const QString CampoObrigatorio; // "Campo obrigatório para preenchimento!!!"

    QLabel *PnChequeCabecalho; // "Faça leitura do CMC-7 ou preencha os dados do cheque"
    QLineEdit *PnChequeCMC7;
    QLineEdit *PnChequeComp;
    QLineEdit *PnChequeBanco;
    QLineEdit *PnChequeAgencia;
    QLineEdit *PnChequeC1;
    QLineEdit *PnChequeConta;
    QLineEdit *PnChequeC2;
    QLineEdit *PnChequeChqNum;
    QLineEdit *PnChequeC3;

    const QString &resposta() const { return resposta_; }

    // Any change of the CMC-7 field: a line empties the typed fields, which
    // are enabled only while there is none.
    void PnChequeCMC7Change();
    // The line read into the fields and the answer; a line the parser
    // refuses raises CMC7Invalido and builds nothing.
    void PnChequeCMC7Exit();
    // The typed data, each field required, into the answer.
    void PnChequeC3Exit();

protected:
    TefCheque(const ConjuntoTef &conjunto, QWidget *parent);
    bool teclaAntes(QKeyEvent *evento) override;
    void saiuDe(QWidget *controle) override;

private:
    QList<QLineEdit *> digitados() const;
    void limpaTudo();
    QString resposta_;
    QPushButton *segue_;
};

// The members, by set.
#define DOLVERO_MEMBRO_TEF(Classe, Papel, Conjunto)                                                                \
    explicit Classe(QWidget *parent = nullptr) : Papel(Conjunto, parent) {}

class TFrmTefDedMenu final : public TefMenu
{
    Q_OBJECT
public:
    DOLVERO_MEMBRO_TEF(TFrmTefDedMenu, TefMenu, ConjuntoDed)
};
class TFrmTefADMMenu final : public TefMenu
{
    Q_OBJECT
public:
    DOLVERO_MEMBRO_TEF(TFrmTefADMMenu, TefMenu, ConjuntoADM)
};
class TFrmTefDedAvisoOperador final : public TefAvisoOperador
{
    Q_OBJECT
public:
    DOLVERO_MEMBRO_TEF(TFrmTefDedAvisoOperador, TefAvisoOperador, ConjuntoDed)
};
class TFrmTefADMAvisoOperador final : public TefAvisoOperador
{
    Q_OBJECT
public:
    DOLVERO_MEMBRO_TEF(TFrmTefADMAvisoOperador, TefAvisoOperador, ConjuntoADM)
};
class TFrmTefDedConfirmacao final : public TefConfirmacao
{
    Q_OBJECT
public:
    DOLVERO_MEMBRO_TEF(TFrmTefDedConfirmacao, TefConfirmacao, ConjuntoDed)
};
class TFrmTefADMConfirmacao final : public TefConfirmacao
{
    Q_OBJECT
public:
    DOLVERO_MEMBRO_TEF(TFrmTefADMConfirmacao, TefConfirmacao, ConjuntoADM)
};
class TFrmTefDedEntraValor final : public TefEntraValor
{
    Q_OBJECT
public:
    DOLVERO_MEMBRO_TEF(TFrmTefDedEntraValor, TefEntraValor, ConjuntoDed)
};
class TFrmTefADMEntraValor final : public TefEntraValor
{
    Q_OBJECT
public:
    DOLVERO_MEMBRO_TEF(TFrmTefADMEntraValor, TefEntraValor, ConjuntoADM)
};
class TFrmTefDedValorMonetario final : public TefValorMonetario
{
    Q_OBJECT
public:
    DOLVERO_MEMBRO_TEF(TFrmTefDedValorMonetario, TefValorMonetario, ConjuntoDed)
};
class TFrmTefADMValorMonetario final : public TefValorMonetario
{
    Q_OBJECT
public:
    DOLVERO_MEMBRO_TEF(TFrmTefADMValorMonetario, TefValorMonetario, ConjuntoADM)
};
class TFrmTefDedMemo final : public TefMemo
{
    Q_OBJECT
public:
    DOLVERO_MEMBRO_TEF(TFrmTefDedMemo, TefMemo, ConjuntoDed)
};
class TFrmTefADMMemo final : public TefMemo
{
    Q_OBJECT
public:
    DOLVERO_MEMBRO_TEF(TFrmTefADMMemo, TefMemo, ConjuntoADM)
};
class TFrmTefDedCheque final : public TefCheque
{
    Q_OBJECT
public:
    DOLVERO_MEMBRO_TEF(TFrmTefDedCheque, TefCheque, ConjuntoDed)
};
class TFrmTefADMCheque final : public TefCheque
{
    Q_OBJECT
public:
    DOLVERO_MEMBRO_TEF(TFrmTefADMCheque, TefCheque, ConjuntoADM)
};

#undef DOLVERO_MEMBRO_TEF

} // namespace dolvero::pos
