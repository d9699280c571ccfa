#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>

class QKeyEvent;
class QLabel;

namespace dolvero::pos {

// The checkout's message window: a green panel with the caption
// "Aguarde... Imprimindo Dados" and one text area. It serves as the wait
// window (non-modal, closing forbidden until the operation ends) and as the
// modal error panel. ENTER asks it to close; it closes only while closing is
// allowed.
class TFrmMensagem : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmMensagem(QWidget *parent = nullptr);
    ~TFrmMensagem() override;

    QLabel *Panel1;  // the caption panel
    QLabel *Memo1;   // the text area

    // The text shown.
    QString texto() const;
    void setTexto(const QString &texto);

    // The message as given to the wait window, before its leading line breaks;
    // the text shown when no message was given.
    QString mensagem() const;
    void setMensagem(const QString &mensagem);

    bool podeFechar() const { return podeFechar_; }
    void setPodeFechar(bool pode) { podeFechar_ = pode; }

    // The error panel's colours: yellow text, red caption panel.
    void usaCoresDeErro();

    // The message window that exists now (shown or waiting to be shown), the
    // last one created; nullptr when there is none.
    static TFrmMensagem *aberta();

    // The wait window's text: the message after two line breaks when it has at
    // most 90 characters, after one when it has 91 to 180, alone when longer.
    static QString textoAguarde(const QString &mensagem);
    // The error panel's text: the message (after one line break when it has at
    // most 90 characters), two line breaks and "Pressione ENTER para continuar...".
    static QString textoMensagemErro(const QString &mensagem);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormKeyDown(QKeyEvent *event);

    QString mensagem_;
    bool podeFechar_ = true;
    bool fechada_ = false;
};

// The wait and message operations of the point of sale's data module over one
// message window: AguardaImpressao shows a wait window after a delay (so short
// operations never flash it), FimImpressao closes it, MensagemErro shows the
// modal error panel.
class JanelaAguarde : public QObject
{
    Q_OBJECT

public:
    explicit JanelaAguarde(QObject *parent = nullptr);

    // The timer that shows the pending wait window.
    QTimer Aguarda;

    // Prepares the wait window with the message (creating it when no message
    // window exists) and shows it after the delay, unless FimImpressao comes
    // first. The window cannot be closed until FimImpressao.
    void AguardaImpressao(const QString &mensagem, int atrasoMs);
    // The timer's handler: shows the pending wait window.
    void AguardaTimer();
    // Closes the message window, when one exists.
    void FimImpressao();
    // Closes any wait window and shows the message modally on the error panel;
    // ENTER closes it. (The data module also sets its AvisoPoucoPapel.)
    void MensagemErro(const QString &mensagem);
};

} // namespace dolvero::pos
